/*
 * Passes the quit request straight to the engine when invoked.
 */
#include "menu/confirm_quit.h"

#include "core/engine.h"

void confirmQuit::Quit() { GetEngine().Quit(); }
