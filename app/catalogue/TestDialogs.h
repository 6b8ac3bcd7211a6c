#pragma once

// The test command's catalogue: every dialog and message box of the program, one after the other,
// modal, with its translated texts, without the situations that normally open them. The next one
// opens when the previous one is closed, by any button; answers are ignored. Message thread.
void showTestDialogs();
