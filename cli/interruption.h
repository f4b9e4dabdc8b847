#pragma once

namespace drawlume::cli {

// Makes SIGINT, SIGTERM and SIGHUP first remove the temporary files the program has not yet
// published, then end it by the same signal, so that whoever started it sees the usual status
// (130, 143, 129 in a shell). A signal the program was started ignoring stays ignored.
void removeTemporaryFilesWhenInterrupted();

}  // namespace drawlume::cli
