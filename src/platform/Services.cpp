/*
 * Holds the process-wide set of service pointers, which install() replaces whole.
 */
#include "Services.h"

namespace platform {

namespace {
Services installedServices;
}

void install(const Services &services)
{
    installedServices = services;
}

const Services &services()
{
    return installedServices;
}

} // namespace platform
