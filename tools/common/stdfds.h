// The start of every program of the suite: the standard descriptors must be
// open before anything else opens a file. A launcher or a service manager may
// start a program with one of them closed; the next file opened (the display
// connection, a save file) would then take its number, and every message
// meant for standard output or standard error would go into that file.
#ifndef VORLIX_TOOLS_STDFDS_H
#define VORLIX_TOOLS_STDFDS_H

namespace stdfds {

// Opens the null device on each of descriptors 0, 1 and 2 that is closed;
// the open ones are left as they are. False when a closed one could not be
// given the null device: the program must not go on then.
bool OpenClosedStandardDescriptors();

}  // namespace stdfds

#endif
