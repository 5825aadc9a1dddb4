// The script of stage 6: 123 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does.
// Three scenery changes (600005): to the inner halls, to dark and to the corridor; the walker and
// the guardian each hold the script, and the final boss gathers from 56 strips (1500016).
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage6Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {78, 191, 0, 120, 0},         // 80 drifter
    {30, 191, 0, 360, 0},         // 110 drifter
    {50, 600002, 240, 128, 0},    // 160 splitters from the right
    {80, 191, 32, 240, 0},        // 240 drifter
    {40, 192, 0, 160, 0},         // 280 waving drifter
    {40, 600001, 480, 64, 0},     // 320 splitters from above
    {60, 191, 16, 80, 0},         // 380 drifter
    {20, 191, 16, 400, 1},        // 400 drifter
    {40, 600002, 120, 128, 0},    // 440 splitters from the right
    {60, 192, 0, 320, 0},         // 500 waving drifter
    {40, 197, 0, 192, 0},         // 540 double column of blocks, upper half
    {60, 600002, 360, 128, 0},    // 600 splitters from the right
    {40, 191, 48, 200, 0},        // 640 drifter
    {20, 191, 48, 280, 2},        // 660 drifter
    {40, 600003, 400, 192, 0},    // 700 splitters from below
    {60, 197, 288, 480, 0},       // 760 double column of blocks, lower half
    {60, 196, 0, 240, 0},         // 820 turret block
    {40, 191, 24, 420, 0},        // 860 drifter
    {40, 600002, 200, 128, 1},    // 900 splitters from the right
    {60, 192, 32, 100, 0},        // 960 waving drifter
    {40, 197, 0, 160, 0},         // 1000 double column of blocks, upper part
    {20, 197, 320, 480, 0},       // 1020 double column of blocks, lower part
    {60, 600002, 400, 128, 0},    // 1080 splitters from the right
    {40, 191, 64, 320, 0},        // 1120 drifter
    {40, 600001, 320, 64, 0},     // 1160 splitters from above
    {60, 96, 560, 240, 0},        // 1220 sign
    {40, 196, 0, 160, 0},         // 1260 turret block
    {20, 196, 0, 320, 2},         // 1280 turret block
    {60, 191, 0, 60, 0},          // 1340 drifter
    {20, 191, 0, 420, 0},         // 1360 drifter
    {40, 600002, 280, 128, 0},    // 1400 splitters from the right
    {60, 192, 0, 240, 1},         // 1460 waving drifter
    {40, 600008, 0, 0, 0},        // 1500 section mark
    {20, 600005, 0, 0, 0},        // 1520 the scenery fades to the inner halls
    {80, 191, 32, 160, 0},        // 1600 drifter
    {40, 600002, 160, 128, 0},    // 1640 splitters from the right
    {60, 96, 400, 420, 0},        // 1700 sign
    {40, 251, 0, 0, 0},           // 1740 walker
    {1, 90000, -9000000, 0, 0},   // 1741 hold until the boss is gone
    {59, 600002, 320, 128, 0},    // 1800 splitters from the right
    {60, 197, 0, 224, 0},         // 1860 double column of blocks, upper half
    {40, 191, 48, 360, 0},        // 1900 drifter
    {40, 600003, 240, 192, 0},    // 1940 splitters from below
    {60, 192, 16, 380, 0},        // 2000 waving drifter
    {40, 197, 256, 480, 0},       // 2040 double column of blocks, lower half
    {40, 600002, 100, 128, 0},    // 2080 splitters from the right
    {60, 196, 0, 280, 0},         // 2140 turret block
    {40, 191, 16, 100, 0},        // 2180 drifter
    {20, 191, 16, 240, 1},        // 2200 drifter
    {40, 600001, 420, 64, 0},     // 2240 splitters from above
    {60, 197, 0, 128, 0},         // 2300 double column of blocks, upper part
    {20, 197, 352, 480, 2},       // 2320 double column of blocks, lower part
    {40, 600002, 380, 128, 0},    // 2360 splitters from the right
    {60, 192, 0, 200, 0},         // 2420 waving drifter
    {40, 191, 64, 420, 0},        // 2460 drifter
    {40, 197, 96, 384, 0},        // 2500 double column of blocks, middle
    {60, 600002, 240, 128, 0},    // 2560 splitters from the right
    {40, 196, 0, 120, 0},         // 2600 turret block
    {20, 196, 0, 360, 3},         // 2620 turret block
    {60, 191, 0, 300, 0},         // 2680 drifter
    {40, 600003, 520, 192, 1},    // 2720 splitters from below
    {60, 600005, 0, 0, 0},        // 2780 the scenery fades to dark
    {180, 600005, 0, 0, 0},       // 2960 the corridor opens
    {1, 600018, 0, 0, 0},         // 2961 music follows on
    {59, 199, 700, 240, 0},       // 3020 shrinking body
    {80, 600002, 200, 128, 0},    // 3100 splitters from the right
    {60, 191, 32, 160, 0},        // 3160 drifter
    {20, 191, 32, 320, 0},        // 3180 drifter
    {60, 197, 0, 192, 0},         // 3240 double column of blocks, upper half
    {60, 199, 700, 120, 0},       // 3300 shrinking body
    {40, 600002, 300, 128, 0},    // 3340 splitters from the right
    {60, 191, 48, 240, 2},        // 3400 drifter
    {20, 192, 0, 400, 0},         // 3420 waving drifter
    {60, 197, 288, 480, 0},       // 3480 double column of blocks, lower half
    {60, 199, 700, 360, 0},       // 3540 shrinking body
    {20, 96, 560, 240, 0},        // 3560 sign
    {40, 196, 0, 240, 0},         // 3600 turret block
    {60, 600002, 120, 128, 0},    // 3660 splitters from the right
    {40, 191, 0, 80, 0},          // 3700 drifter
    {20, 191, 0, 400, 0},         // 3720 drifter
    {60, 199, 700, 200, 1},       // 3780 shrinking body
    {60, 600001, 360, 64, 0},     // 3840 splitters from above
    {60, 197, 0, 160, 0},         // 3900 double column of blocks, upper part
    {20, 197, 320, 480, 0},       // 3920 double column of blocks, lower part
    {60, 192, 16, 280, 0},        // 3980 waving drifter
    {60, 600002, 400, 128, 0},    // 4040 splitters from the right
    {60, 199, 700, 300, 0},       // 4100 shrinking body
    {60, 191, 64, 200, 0},        // 4160 drifter
    {20, 191, 64, 280, 3},        // 4180 drifter
    {60, 600002, 220, 128, 0},    // 4240 splitters from the right
    {60, 197, 64, 352, 1},        // 4300 double column of blocks, middle
    {60, 196, 0, 200, 0},         // 4360 turret block
    {40, 600002, 320, 128, 3},    // 4400 splitters from the right
    {60, 96, 480, 240, 0},        // 4460 sign
    {40, 252, 480, 320, 0},       // 4500 guardian
    {1, 90000, -9000000, 0, 0},   // 4501 hold until the boss is gone
    {59, 90000, 120, 0, 0},       // 4560 wait 120 frames
    {20, 600002, 160, 128, 0},    // 4580 splitters from the right
    {60, 191, 16, 120, 0},        // 4640 drifter
    {20, 191, 16, 360, 0},        // 4660 drifter
    {60, 199, 700, 240, 0},       // 4720 shrinking body
    {60, 600002, 360, 128, 0},    // 4780 splitters from the right
    {60, 197, 0, 224, 0},         // 4840 double column of blocks, upper half
    {40, 192, 32, 360, 2},        // 4880 waving drifter
    {120, 197, 256, 480, 0},      // 5000 double column of blocks, lower half
    {60, 600002, 240, 128, 0},    // 5060 splitters from the right
    {60, 199, 700, 160, 3},       // 5120 shrinking body
    {40, 191, 48, 240, 0},        // 5160 drifter
    {60, 600002, 120, 128, 2},    // 5220 splitters from the right
    {80, 192, 0, 140, 3},         // 5300 waving drifter
    {40, 197, 0, 96, 3},          // 5340 double column of blocks, top
    {20, 197, 384, 480, 3},       // 5360 double column of blocks, bottom
    {40, 199, 700, 320, 0},       // 5400 shrinking body
    {40, 96, 560, 120, 0},        // 5440 sign
    {60, 600002, 300, 128, 0},    // 5500 splitters from the right
    {60, 1400001, 0, 0, 0},       // 5560 boss warning
    {300, 1500016, 424, 0, 0},    // 5860 the final boss gathers
    {400, 1500006, 480, 240, 0},  // 6260 final boss
    {1, 90000, -9000000, 0, 0},   // 6261 hold until the boss is gone
    {1, 1399999, 0, 0, 0},        // 6262 players invulnerable
    {200, 1400002, 0, 0, 0},      // 6462 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
