#pragma once

#include <QByteArrayView>

// `snipwell --read-images`: reads images for the app in a process of its own, so a huge or
// hostile image can neither take the app's memory nor crash it. Requests come on stdin,
// replies go to stdout (ImageReadingProtocol); anything a library prints goes to stderr
// instead. The process limits its own address space (RLIMIT_AS) before it reads anything;
// `--memory-limit-mib=N` sets another limit. It ends at the end of its input, when the app
// that started it is gone, and after a message it cannot trust (a bad header, a request over
// the size limit) or an image that ran out of memory, answering the latter two first.
namespace ImageReadingWorker {

// Large enough for a 5,600 x 5,600 screenshot decoded, flattened and read with every
// installed language; measured in bench/OCRFigures.cpp.
constexpr int defaultMemoryLimitMiB = 1024;

// Exit codes besides 0 (input ended).
constexpr int exitBadInput = 2;
constexpr int exitOutOfMemory = 3;

int run(int argc, char **argv);

// The memory limit the arguments ask for, or the default.
int memoryLimitMiB(int argc, char **argv);

} // namespace ImageReadingWorker
