// The script of stage 2: 104 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does. The waves come closer together as
// the stage goes on, up to the warning. The attract demo of this stage starts at entry 16, with a
// fresh background.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage2Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {58, 290004, 0, 0, 0},        // 60 foreground part passes
    {40, 5002, 100, 340, 0},      // 100 row of sways
    {120, 5018, 300, 60, 0},      // 220 flock
    {110, 5012, 120, 400, 0},     // 330 row of openers
    {120, 124, 700, 0, 0},        // 450 climbing diver
    {110, 124, 720, 0, 1},        // 560 climbing diver
    {110, 5013, 37, 11, 0},       // 670 delayed chargers
    {110, 126, 0, 140, 0},        // 780 braking shooter
    {40, 5017, 0, 0, 0},          // 820 scenery post
    {70, 96, 560, 240, 0},        // 890 sign
    {50, 290004, 0, 0, 0},        // 940 foreground part passes
    {60, 5020, 0, 0, 0},          // 1000 stop-and-fire ring
    {110, 5019, 80, 400, 0},      // 1110 aim-and-dash row
    {100, 5014, 600, 440, 0},     // 1210 jumpers
    {110, 124, 300, 0, 0},        // 1320 climbing diver
    {100, 124, 500, 0, 0},        // 1420 climbing diver
    {100, 5015, 30, 0, 0},        // 1520 column of shooters
    {100, 127, 0, 0, 0},          // 1620 riser launcher
    {110, 5006, 680, 200, 0},     // 1730 loopers
    {90, 5037, 200, 40, 0},       // 1820 flock
    {100, 129, 660, 100, 0},      // 1920 chain
    {10, 290004, 0, 0, 0},        // 1930 foreground part passes
    {30, 5023, 0, 0, 0},          // 1960 scenery block
    {60, 5016, 680, 120, 0},      // 2020 dashers
    {100, 5012, 80, 300, 0},      // 2120 row of openers
    {90, 126, 200, 380, 0},       // 2210 braking shooter
    {90, 5013, 123, 456, 0},      // 2300 delayed chargers
    {100, 5009, 680, 240, 0},     // 2400 file of darts
    {90, 5014, 500, 440, 0},      // 2490 jumpers
    {90, 124, 160, 0, 0},         // 2580 climbing diver
    {90, 5002, 60, 300, 0},       // 2670 row of sways
    {90, 129, 660, 380, 1},       // 2760 chain
    {80, 5015, 20, 0, 0},         // 2840 column of shooters
    {60, 290004, 0, 0, 0},        // 2900 foreground part passes
    {30, 5018, 200, 120, 0},      // 2930 flock
    {80, 5018, 400, 30, 0},       // 3010 flock
    {90, 5019, 60, 420, 0},       // 3100 aim-and-dash row
    {80, 5007, 680, 160, 0},      // 3180 loopers
    {80, 98, 600, 400, 0},        // 3260 sign
    {80, 135, 0, 0, 0},           // 3340 bouncing heavy
    {80, 126, 250, 300, 1},       // 3420 braking shooter
    {80, 5002, 100, 420, 0},      // 3500 row of sways
    {60, 290003, 0, 0, 0},        // 3560 floor rises
    {10, 5013, 77, 300, 1},       // 3570 delayed chargers
    {80, 124, 700, 0, 0},         // 3650 climbing diver
    {50, 290002, 0, 0, 0},        // 3700 far floor edge stops
    {20, 5020, 0, 0, 0},          // 3720 stop-and-fire ring
    {80, 5037, 250, 80, 2},       // 3800 flock
    {70, 126, 100, 200, 0},       // 3870 braking shooter
    {70, 5012, 200, 440, 0},      // 3940 row of openers
    {70, 129, 660, 240, 0},       // 4010 chain
    {70, 5037, 300, 60, 0},       // 4080 flock
    {70, 5019, 100, 380, 0},      // 4150 aim-and-dash row
    {60, 5016, 680, 240, 0},      // 4210 dashers
    {70, 97, 560, 420, 0},        // 4280 sign
    {60, 5015, 50, 0, 0},         // 4340 column of shooters
    {70, 5007, 680, 300, 0},      // 4410 loopers
    {60, 124, 200, 0, 0},         // 4470 climbing diver
    {60, 5018, 450, 60, 1},       // 4530 flock
    {60, 124, 420, 0, 1},         // 4590 climbing diver
    {60, 5014, 560, 460, 0},      // 4650 jumpers
    {60, 5012, 100, 360, 0},      // 4710 row of openers
    {50, 127, 0, 0, 0},           // 4760 riser launcher
    {60, 5013, 999, 17, 0},       // 4820 delayed chargers
    {50, 5002, 40, 200, 0},       // 4870 row of sways
    {50, 129, 660, 60, 2},        // 4920 chain
    {60, 5018, 250, 200, 0},      // 4980 flock
    {50, 5019, 120, 440, 0},      // 5030 aim-and-dash row
    {50, 96, 560, 120, 0},        // 5080 sign
    {50, 5037, 400, 120, 3},      // 5130 flock
    {40, 5020, 0, 0, 1},          // 5170 stop-and-fire ring
    {50, 126, 50, 420, 0},        // 5220 braking shooter
    {40, 5015, 40, 0, 0},         // 5260 column of shooters
    {50, 5009, 680, 120, 0},      // 5310 file of darts
    {40, 5007, 680, 200, 1},      // 5350 loopers
    {40, 5014, 400, 460, 0},      // 5390 jumpers
    {40, 124, 680, 0, 0},         // 5430 climbing diver
    {40, 5002, 100, 400, 0},      // 5470 row of sways
    {40, 5018, 300, 300, 2},      // 5510 flock
    {40, 5037, 150, 100, 0},      // 5550 flock
    {30, 129, 660, 420, 0},       // 5580 chain
    {40, 5016, 680, 300, 0},      // 5620 dashers
    {30, 5012, 60, 440, 0},       // 5650 row of openers
    {40, 5015, 10, 0, 0},         // 5690 column of shooters
    {30, 99, 600, 240, 0},        // 5720 sign
    {30, 124, 700, 0, 0},         // 5750 climbing diver
    {30, 5002, 200, 440, 3},      // 5780 row of sways
    {30, 5037, 100, 60, 0},       // 5810 flock
    {20, 5019, 80, 300, 0},       // 5830 aim-and-dash row
    {30, 96, 560, 360, 0},        // 5860 sign
    {20, 5018, 350, 80, 0},       // 5880 flock
    {20, 290005, 0, 0, 0},        // 5900 scenery spawners stop
    {10, 5013, 4, 4, 0},          // 5910 delayed chargers
    {20, 5002, 260, 440, 0},      // 5930 row of sways
    {20, 96, 560, 240, 0},        // 5950 sign
    {20, 5018, 150, 40, 3},       // 5970 flock
    {20, 126, 300, 320, 2},       // 5990 braking shooter
    {110, 1400001, 0, 0, 0},      // 6100 boss warning
    {300, 1500002, 520, 600, 0},  // 6400 boss of stage 2
    {1, 90000, -9000000, 0, 0},   // 6401 wait
    {1, 1399999, 0, 0, 0},        // 6402 players invulnerable
    {200, 1400002, 0, 0, 0},      // 6602 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
