/*
 * Stores, rewrites or deletes the one record a form shows, in a fixed order: the checks in
 * MayStore, a run, OpenFile, the file operation, the audit line, EndRun, then Finish. A refusal
 * travels through these steps as text; an empty string means nothing has failed so far. The
 * remembered key and the two flags tie the form to a record between calls, so Shown or ShownUnread
 * must come before a store.
 */
#include "common/maintenance/maintenance.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/recfile/run.h"

namespace qv::common {
namespace {

const rf::KeyDef& PrimeKey(const rf::RecordFile& file) { return file.descriptor().keys.at(0); }

}  // namespace

Maintenance::Maintenance(MaintainedRecord record, rf::RecordFile& file, dialog::Dialog& dialog,
                         int& return_code, MaintenanceWay way)
    : record_(record),
      way_(std::move(way)),
      file_(file),
      dialog_(dialog),
      return_code_(return_code) {}

char* Maintenance::Image() const { return dialog_.data() + record_.form.image_at; }

std::string_view Maintenance::FormKey() const {
  return {dialog_.data() + record_.form.key_at, static_cast<std::size_t>(PrimeKey(file_).length())};
}

void Maintenance::Shown() {
  shown_ = true;
  read_ = true;
  shown_key_ = std::string(FormKey());
}

void Maintenance::ShownUnread() {
  // Keeps the key and the read flag of a record shown earlier; resetting them here would make a
  // later change or delete be refused as unread.
  if (shown_) return;
  shown_ = true;
  read_ = false;
  shown_key_ = std::string(FormKey());
}

// Cuts the key in segment order: with segments of 4 and 6 bytes, key bytes 0 to 3 go to the first
// offset and 4 to 9 to the second. The key must be at least as long as all segments together.
void Maintenance::PlaceKey(char* record, std::string_view key) const {
  std::size_t at = 0;
  for (const rf::KeySegment& part : PrimeKey(file_).segments) {
    std::memcpy(record + part.offset, key.data() + at, part.length);
    at += part.length;
  }
}

void Maintenance::Refuse(std::string_view text) {
  if (way_.say) {
    way_.say(text);
  } else {
    return_code_ = dialog_.ShowMessage(text);
  }
}

bool Maintenance::MayStore(bool needs_same_key, const MaintenanceRules* rules) {
  // A change or a delete needs the record read: one typed without a read
  // would overwrite or delete a record nobody was shown.
  if (!shown_ || (needs_same_key && !read_)) {
    Refuse(record_.texts.open_first);
    return false;
  }
  // Shown under key A and edited to B, the form is refused for a change or delete, while an insert
  // passes and stores B.
  if (needs_same_key && FormKey() != shown_key_) {
    Refuse(record_.texts.key_differs);
    return false;
  }
  if (rules != nullptr && rules->check) {
    const std::string refused = rules->check(Image());
    if (!refused.empty()) {
      Refuse(refused);
      return false;
    }
  }
  return true;
}

// The step only words a failed open; a failed read is reported as a read whatever the caller
// passed.
std::string Maintenance::OpenFile(bool read, FileStep step) {
  // A file held open that did not open answers with the status of the
  // operation on it.
  if (!way_.file_held_open) {
    const rf::Status opened = file_.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
    if (!opened.ok()) return FileFailureText(opened, step);
  }
  if (!read) return {};
  // The record area holds nothing of another record when the read fails.
  char* rec = file_.record();
  std::memset(rec, ' ', file_.record_length());
  PlaceKey(rec, shown_key_);
  // The lookup must go by the prime key, the one just placed in the record area.
  file_.set_key_of_reference(0);
  const rf::Status got = file_.ReadKey(/*lock=*/true);
  return got.ok() ? std::string() : FileFailureText(got, FileStep::kRead);
}

void Maintenance::Audit(std::string_view prefix, char* user, const std::vector<char>& record) {
  if (record_.audit.fields == nullptr) return;
  AuditText text;
  text.Literal(prefix);
  record_.audit.fields(text, record.data());
  return_code_ = WriteAuditLog(user, text);
}

std::string Maintenance::EndRun(rf::Run& run, std::string refused) {
  if (!refused.empty()) {
    run.Abort();
  } else if (const rf::Status committed = run.Commit(); !committed.ok()) {
    refused = FileFailureText(committed, FileStep::kStore);
  }
  // After a failed open there is nothing to close, hence the test.
  if (!way_.file_held_open && file_.is_open()) file_.Close();
  return refused;
}

bool Maintenance::Finish(const std::string& refused) {
  if (!refused.empty()) {
    Refuse(refused);
    return false;
  }
  return true;
}

bool Maintenance::Insert(char* user, const MaintenanceRules& rules) {
  if (!MayStore(/*needs_same_key=*/false, &rules)) return false;
  rf::Run run;
  std::string refused = OpenFile(/*read=*/false, FileStep::kStore);
  if (refused.empty()) {
    file_.SetRecord(std::string_view(Image(), file_.record_length()));
    // The form may hold the key outside the image, so it is placed after the image and before the
    // register's own preparation.
    PlaceKey(file_.record(), FormKey());
    if (rules.prepare) rules.prepare(file_.record());
    const rf::Status wrote = file_.Write();
    if (!wrote.ok()) refused = FileFailureText(wrote, FileStep::kStore);
  }
  if (refused.empty()) {
    const std::vector<char> written(file_.record(), file_.record() + file_.record_length());
    Audit(record_.audit.insert_prefix, user, written);
  }
  return Finish(EndRun(run, refused));
}

bool Maintenance::Change(char* user, const MaintenanceRules& rules) {
  if (!MayStore(/*needs_same_key=*/true, &rules)) return false;
  rf::Run run;
  std::string refused = OpenFile(/*read=*/true, FileStep::kRead);
  std::vector<char> rewritten;
  if (refused.empty()) {
    const int length = file_.record_length();
    char* rec = file_.record();
    // The form's image is about to overwrite the same record area, so the locked record is copied
    // first for the keep step.
    const std::vector<char> stored(rec, rec + length);
    std::memcpy(rec, Image(), length);
    PlaceKey(rec, shown_key_);
    // Runs after the image and key are in place, so what it takes from the stored record wins over
    // the form.
    if (rules.keep) rules.keep(rec, stored.data());
    const rf::Status rewrote = file_.Rewrite();
    if (!way_.file_held_open) file_.Unlock();
    // Copied out now because EndRun may close the file before the screen is refreshed.
    rewritten.assign(rec, rec + length);
    if (rewrote.ok()) {
      Audit(record_.audit.change_prefix, user, rewritten);
    } else {
      refused = FileFailureText(rewrote, FileStep::kStore);
    }
  }
  refused = EndRun(run, refused);
  // The screen holds the record as stored.
  if (refused.empty()) std::memcpy(Image(), rewritten.data(), rewritten.size());
  return Finish(refused);
}

bool Maintenance::Delete(char* user) {
  if (!MayStore(/*needs_same_key=*/true, nullptr)) return false;
  rf::Run run;
  std::string refused = OpenFile(/*read=*/true, FileStep::kRead);
  std::vector<char> stored;
  if (refused.empty()) {
    stored.assign(file_.record(), file_.record() + file_.record_length());
    const rf::Status deleted = file_.Delete();
    // Releases the lock even when the register holds the file open, unlike a change.
    file_.Unlock();
    if (!deleted.ok()) refused = FileFailureText(deleted, FileStep::kStore);
  }
  if (refused.empty()) {
    if (way_.after_delete) way_.after_delete(stored.data());
    Audit(record_.audit.delete_prefix, user, stored);
  }
  return Finish(EndRun(run, refused));
}

}  // namespace qv::common
