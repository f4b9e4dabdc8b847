// Preloaded into drawlume-cli by the interruption test: the program's first flush of a file to the
// disk, which comes once a temporary file is written in full and before it is published, creates
// the file named by DRAWLUME_HELD_FLUSH_MARKER and then never returns, so the test can signal the
// program at exactly that point.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int) {
  if (const char* marker = std::getenv("DRAWLUME_HELD_FLUSH_MARKER")) {
    ::close(::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  }
  for (;;) ::pause();
}
