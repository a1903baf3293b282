/*
 * Holds the module handle; it stays null until the load-time hook records it.
 */
#include "ModuleInstance.h"

HINSTANCE moduleInstance = nullptr;
