// What screen readers learn of the controls that paint themselves: the
// caption is a title bar named by the window's title whose buttons are its
// actions, and the link control is a link that can be pressed. The other
// custom controls are Qt's own underneath (the percentage bar a progress bar
// that reports its value, the format list a list of checkable items) and
// keep Qt's interfaces.
#pragma once

// Installs the interfaces; once per process, before the first window shows.
void InstallControlAccessibility();
