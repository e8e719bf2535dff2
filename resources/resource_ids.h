// Resource numbers shared by the resource script and the code that loads them.
#pragma once

#define HARRWERK_ICON 1
