#pragma once
// The icon's resource id: the programs' resource script puts the icon there,
// and the window class loads it from there. A plain macro, because the
// resource compiler reads this header too.
#define TUNELARK_PROGRAM_ICON 1
