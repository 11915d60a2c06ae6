#pragma once
// The program's tool windows (the class tool, the print options, the lesson
// picker) stay above the other windows. A dialog or message shown while one
// of them is up would open under it, its corner hidden: such a dialog stays
// above the other windows too, and coming later it stands above the tool
// window.

namespace quib {

// Installs the rule for the whole application; later calls do nothing.
void InstallWindowOrder();

} // namespace quib
