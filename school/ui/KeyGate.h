#pragma once
// One rule for the keyboard in every window of the program: a key acts only
// in the window that saw it go down. Its release and the presses of its
// auto-repeat reach no other window. A message closed by Enter's press so
// leaves the key's release and repeats to nobody: they cannot answer the next
// question, nor act on the window below.
//
// The X server repeats a held key as release/press pairs with one timestamp;
// Qt flags most of them as auto-repeat but not all (it looks ahead for the
// pair's press, which may not have arrived yet). A press at the timestamp of
// the key's last release is therefore taken as a repeat whatever its flag.
//
// A key with Alt inserts no text: Alt and a letter that no control claims as
// its shortcut reaches the control without the letter.

namespace quib {

// Installs the rule for the whole application; later calls do nothing. The
// message dialogs, the dialog frame and the main window call it, so every
// window of the program has it.
void InstallKeyGate();

} // namespace quib
