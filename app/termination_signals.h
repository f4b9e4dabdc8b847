#pragma once

namespace drawlume {

// From the first call on, SIGTERM (the desktop or the session ending), SIGHUP and SIGINT quit the
// application the normal way, through the event loop, so everything done on the way out is done
// for them too. Main thread, once an application object exists; later calls do nothing.
void quitOnTerminationSignals();

}  // namespace drawlume
