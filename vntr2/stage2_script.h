// The script of stage 2: 104 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does. The attract demo of this stage
// starts at entry 16, with a fresh background.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage2Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {58, 290004, 0, 0, 0},        // 60 foreground part passes
    {40, 5002, 100, 340, 0},      // 100 row of sways
    {100, 5018, 300, 60, 0},      // 200 flock
    {40, 5012, 120, 400, 0},      // 240 row of openers
    {80, 124, 700, 0, 0},         // 320 climbing diver
    {40, 124, 720, 0, 1},         // 360 climbing diver
    {60, 5013, 37, 11, 0},        // 420 delayed chargers
    {100, 126, 0, 140, 0},        // 520 braking shooter
    {180, 96, 560, 240, 0},       // 700 sign
    {20, 5020, 0, 0, 0},          // 720 stop-and-fire ring
    {100, 5017, 0, 0, 0},         // 820 scenery post
    {40, 5019, 80, 400, 0},       // 860 aim-and-dash row
    {80, 290004, 0, 0, 0},        // 940 foreground part passes
    {60, 5014, 600, 440, 0},      // 1000 jumpers
    {60, 124, 300, 0, 0},         // 1060 climbing diver
    {40, 124, 500, 0, 0},         // 1100 climbing diver
    {60, 5015, 30, 0, 0},         // 1160 column of shooters
    {100, 127, 0, 0, 0},          // 1260 riser launcher
    {60, 5006, 680, 200, 0},      // 1320 loopers
    {80, 5037, 200, 40, 0},       // 1400 flock
    {40, 129, 660, 100, 0},       // 1440 chain
    {120, 5016, 680, 120, 0},     // 1560 dashers
    {40, 5016, 680, 360, 1},      // 1600 dashers
    {80, 5012, 80, 300, 0},       // 1680 row of openers
    {60, 126, 200, 380, 0},       // 1740 braking shooter
    {60, 5013, 123, 456, 0},      // 1800 delayed chargers
    {80, 5009, 680, 240, 0},      // 1880 file of darts
    {50, 290004, 0, 0, 0},        // 1930 foreground part passes
    {30, 5023, 0, 0, 0},          // 1960 scenery block
    {40, 5014, 500, 440, 0},      // 2000 jumpers
    {60, 124, 160, 0, 0},         // 2060 climbing diver
    {40, 5002, 60, 300, 0},       // 2100 row of sways
    {60, 129, 660, 380, 1},       // 2160 chain
    {60, 5015, 20, 0, 0},         // 2220 column of shooters
    {80, 5018, 400, 30, 0},       // 2300 flock
    {40, 5019, 60, 420, 0},       // 2340 aim-and-dash row
    {80, 5007, 680, 160, 0},      // 2420 loopers
    {60, 98, 600, 400, 0},        // 2480 sign
    {20, 135, 0, 0, 0},           // 2500 bouncing heavy
    {60, 126, 250, 300, 1},       // 2560 braking shooter
    {140, 5002, 100, 420, 0},     // 2700 row of sways
    {60, 5013, 77, 300, 1},       // 2760 delayed chargers
    {60, 124, 700, 0, 0},         // 2820 climbing diver
    {30, 124, 700, 0, 2},         // 2850 climbing diver
    {50, 290004, 0, 0, 0},        // 2900 foreground part passes
    {60, 5020, 0, 0, 0},          // 2960 stop-and-fire ring
    {100, 126, 100, 200, 0},      // 3060 braking shooter
    {40, 126, 400, 100, 3},       // 3100 braking shooter
    {60, 5012, 200, 440, 0},      // 3160 row of openers
    {80, 129, 660, 240, 0},       // 3240 chain
    {60, 5037, 300, 60, 0},       // 3300 flock
    {60, 5019, 100, 380, 0},      // 3360 aim-and-dash row
    {80, 5016, 680, 240, 0},      // 3440 dashers
    {80, 97, 560, 420, 0},        // 3520 sign
    {40, 290003, 0, 0, 0},        // 3560 floor rises
    {140, 290002, 0, 0, 0},       // 3700 far floor edge stops
    {20, 5015, 50, 0, 0},         // 3720 column of shooters
    {80, 5007, 680, 300, 0},      // 3800 loopers
    {60, 124, 200, 0, 0},         // 3860 climbing diver
    {40, 124, 420, 0, 1},         // 3900 climbing diver
    {60, 5014, 560, 460, 0},      // 3960 jumpers
    {80, 5012, 100, 360, 0},      // 4040 row of openers
    {60, 127, 0, 0, 0},           // 4100 riser launcher
    {80, 5013, 999, 17, 0},       // 4180 delayed chargers
    {80, 5002, 40, 200, 0},       // 4260 row of sways
    {60, 129, 660, 60, 2},        // 4320 chain
    {80, 5018, 250, 200, 0},      // 4400 flock
    {40, 5019, 120, 440, 0},      // 4440 aim-and-dash row
    {80, 96, 560, 120, 0},        // 4520 sign
    {20, 5020, 0, 0, 1},          // 4540 stop-and-fire ring
    {60, 5014, 300, 460, 3},      // 4600 jumpers
    {40, 126, 50, 420, 0},        // 4640 braking shooter
    {60, 5015, 40, 0, 0},         // 4700 column of shooters
    {80, 5009, 680, 120, 0},      // 4780 file of darts
    {60, 5007, 680, 200, 1},      // 4840 loopers
    {60, 5014, 400, 460, 0},      // 4900 jumpers
    {80, 124, 680, 0, 0},         // 4980 climbing diver
    {20, 5013, 2, 5, 2},          // 5000 delayed chargers
    {60, 5002, 100, 400, 0},      // 5060 row of sways
    {60, 5037, 150, 100, 0},      // 5120 flock
    {60, 129, 660, 420, 0},       // 5180 chain
    {80, 5016, 680, 300, 0},      // 5260 dashers
    {60, 5019, 60, 300, 1},       // 5320 aim-and-dash row
    {80, 5012, 60, 440, 0},       // 5400 row of openers
    {60, 5015, 10, 0, 0},         // 5460 column of shooters
    {80, 99, 600, 240, 0},        // 5540 sign
    {20, 124, 700, 0, 0},         // 5560 climbing diver
    {40, 5002, 200, 440, 3},      // 5600 row of sways
    {60, 5019, 80, 300, 0},       // 5660 aim-and-dash row
    {40, 96, 560, 360, 0},        // 5700 sign
    {20, 5018, 350, 80, 0},       // 5720 flock
    {60, 5013, 4, 4, 0},          // 5780 delayed chargers
    {60, 124, 300, 0, 3},         // 5840 climbing diver
    {60, 290005, 0, 0, 0},        // 5900 scenery spawners stop
    {30, 5002, 260, 440, 0},      // 5930 row of sways
    {30, 96, 560, 240, 0},        // 5960 sign
    {30, 126, 300, 320, 2},       // 5990 braking shooter
    {110, 1400001, 0, 0, 0},      // 6100 boss warning
    {300, 1500002, 520, 600, 0},  // 6400 boss of stage 2
    {1, 90000, -9000000, 0, 0},   // 6401 wait
    {1, 1399999, 0, 0, 0},        // 6402 players invulnerable
    {200, 1400002, 0, 0, 0},      // 6602 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
