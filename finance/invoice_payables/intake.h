// Intake of the dropped fiscal documents: the drop folder C:\QV\XML, the copy
// folder C:\QV\NML (the queue of documents waiting for import) and the
// one-element-per-line form of a copy.
//
// Every non-empty *.XML of the drop folder (found whatever its letter case)
// takes its normalised upper-case name on disk, is read whole, written to
// C:\QV\NML as its copy and only then deleted. A failure at any step keeps
// the source where it is and gives a message naming it. A file over the
// fiscal XML reader's size bound stays in the drop folder, named in a
// message. A twin (its normalised name already taken, in the drop folder or
// among the waiting copies) is deleted only when its bytes equal the other
// file's; otherwise it takes a free variant of the name (the stem followed by
// a number). Files are opened, renamed and deleted by their real names.
// At most 500 names a cycle in each listing; the rest wait for the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvmap05 {

inline constexpr int kNamesPerCycle = 500;
inline constexpr char kDropFolder[] = "C:\\QV\\XML";
inline constexpr char kCopyFolder[] = "C:\\QV\\NML";

// The messages of a file left in the drop folder, followed by " - " and its
// name (UTF-8).
inline constexpr char kNotCopiedText[] = "Arquivo XML não copiado";
inline constexpr char kNotDeletedText[] = "Arquivo XML copiado e não apagado";

// The longest name a list row, and so the import, takes.
inline constexpr int kNameWidth = 90;

// The normalised form of an upper-cased file name: before the first "." a
// blank or any character but a digit or a letter becomes "0"; after it any
// such character becomes a blank, except a blank itself, which ends the
// examination and leaves the rest of the name as it is. Trailing blanks are
// no part of a name. A name longer than 90 characters is cut before its
// extension (the part from its last "."), which it keeps: a ".XML" name stays
// one.
std::string NormaliseName(std::string_view upper_name);

// `head` cut so that `head` + `tail` is at most 90 characters, followed by
// `tail`.
std::string FitName(std::string_view head, std::string_view tail);

// The copy's bytes: CR LF after every ">" that is followed by "<" and not by
// "</"; every other byte kept.
std::string SplitElementLines(std::string_view document);

// What one intake did. Messages are UTF-8, one per file left alone.
struct IntakeResult {
  std::vector<std::string> copied;    // names of the copies written
  std::vector<std::string> messages;
};

// Normalises, copies and deletes the drop folder's documents (at most 500).
IntakeResult TakeInDocuments();

// The names of the copies waiting (non-empty, found whatever their letter
// case, at most 500, in upper-cased name order), as the host holds them: a
// copy placed there by hand under a lower-case name is read and deleted by
// that name.
std::vector<std::string> ListCopyFolder();

}  // namespace qvmap05
