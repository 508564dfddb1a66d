/*
 * Turns an app state into text; anything but Foreground gives "Background".
 */
#include "services/mobile_ads.h"

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }
