// The files of the local indexed store through a thin layer over SQLite's
// default one, which gathers the writes of a commit to its write-ahead log
// into one.
//
// SQLite writes a frame of its log (a page and the 24 bytes before it) with
// two writes, so a commit of five pages makes ten calls into the kernel,
// each of which finds and marks the file's pages on its own; written as one
// they cost about half. This layer holds the writes to a log that follow one
// another (and those that fall inside what it holds) and writes them as one
// when the frame that commits has been written: a frame's header gives the
// database's size in pages only in the frame that ends a commit. What it
// holds also goes to the file before anything reads the log, syncs it, asks
// its size or cuts it, before the log is closed, and at the barrier SQLite
// passes on the database before it makes a commit visible to other
// connections; it holds at most 64 KB and hands the default at most 64 KB a
// write. A commit's frames are therefore all in the file before SQLite makes
// them visible, and a failure to write them is the answer of the write that
// ends the commit, as it was.
//
// It also reads a log ahead while SQLite reads it from one end to the
// other under the log index's write lock: the first connection to a file
// in any process rebuilds the index from the whole log, a frame of 4 KB a
// read; the layer then reads up to 64 KB at once and serves the next
// frames from them. Nobody else can write to the log while that lock is
// held, and what was read ahead goes at the lock's release and at any
// write, cut or file control of the log. Every other file, and everything
// else of a log, is SQLite's default's.
#pragma once

namespace qv::rf {

// The bytes before each page in a log, a frame's header; bytes 4 to 7 of
// them, big-endian, are the database's size in pages in the frame that
// commits and 0 in the others.
constexpr int kLogFrameHeaderBytes = 24;

// The name to open the store's connections with, after setting the layer up
// on the first call (safe from several threads), and before it the page
// cache (page_cache.h), which must come before SQLite's first use; nullptr
// when the layer could not be set up, so that SQLite's default serves.
const char* LogFilesName();

}  // namespace qv::rf
