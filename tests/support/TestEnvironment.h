#ifndef QUORIX_TESTS_TESTENVIRONMENT_H
#define QUORIX_TESTS_TESTENVIRONMENT_H

// The environment of the test run, set before anything else runs, for the
// test programs and every program that they start: nothing of the caller's
// desktop session reaches them. No session bus (and none autolaunched: a bus
// daemon would outlive the run and write into its folders), no display, no
// scale, theme, style, plugins or desktop of the caller's, Qt's offscreen
// platform, the system's messages in English while the caller's character
// set and other locale settings still apply, the standard system folders
// for PATH and the XDG data and configuration, and no SANE configuration of
// the caller's. A test that needs a display or another setting sets it for
// itself (DesktopSession, ScopedEnvironment).
void HoldTestEnvironment();

#endif
