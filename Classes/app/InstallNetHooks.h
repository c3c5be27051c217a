#pragma once
// Installs the hooks through which the server code reaches the screens and managers above it
// (net/NetHooks.h), and hands the logger its tracking batches' way to the game thread (the server half of
// SmartLogger). GameApplication's constructor calls it.

void installNetHooks();
