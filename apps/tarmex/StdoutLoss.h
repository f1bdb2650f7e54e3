#pragma once

// What became of a command's stdout: a reader that went away (`tarmex check ... | head -1`) or a full disk
// makes the writes fail deep in a command, where stdio flushes, and a later flush finds nothing left to write
// and no cause. std::cout's buffer keeps the errno of its first failed write, so that the command says at
// its end what was lost and why. SIGPIPE is ignored for every command, so a reader that went away shows here
// rather than ending the run mid-work.

#include <string>

// Lets std::cout keep the cause of its first failed write for TellStdoutLoss, in a buffer of its own that
// SendStdoutFromSignal can send. REQUIRES: called once, before anything is written to std::cout.
void KeepStdoutErrors();

// Sends what was written to std::cout and not yet sent, each byte once: for a signal that ends a run whose work
// stands, which must not drop the lines that tell that work. Stdout gets 2 s to take them (a pipe nobody reads
// takes nothing): what it did not take goes to stderr, after a line that says so. Async-signal-safe.
void SendStdoutFromSignal();

// Flushes stdout and answers whether all that the command wrote there reached it. Where it did not (its
// reader is gone, the disk is full), tells on stderr that strWhat was lost and why; the command's exit code
// stays what its work gives, since that work stands.
bool TellStdoutLoss(const std::string& strWhat);
