// The script of stage 1: 87 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does. The waves come closer together as
// the stage goes on, up to the warning; entries 115 and 120 mark its sections and do nothing.
// The attract demo of this stage starts at entry 1.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage1Script[] = {
    {2, 1400000, 0, 0, 0},         // 2 stage title
    {68, 115, 0, 0, 0},            // 70 section: the approach
    {20, 5002, 100, 340, 0},       // 90 row of sways
    {120, 5002, 300, 420, 0},      // 210 row of sways
    {120, 5001, 680, 100, 0},      // 330 swoopers
    {120, 120, 0, 0, 0},           // 450 wave mark
    {0, 5009, 680, 380, 0},        // 450 file of darts
    {120, 101, 700, 160, 0},       // 570 turret carrier
    {110, 5006, 680, 200, 0},      // 680 loopers
    {120, 101, 700, 320, 2},       // 800 turret carrier
    {100, 120, 0, 0, 0},           // 900 wave mark
    {10, 97, 560, 400, 0},         // 910 sign
    {110, 114, 700, 392, 0},       // 1020 hopping turret
    {110, 114, 760, 392, 1},       // 1130 hopping turret
    {110, 117, 520, 300, 0},       // 1240 rising turret
    {60, 120, 0, 0, 0},            // 1300 wave mark
    {50, 101, 420, 1, 0},          // 1350 turret carrier
    {100, 5008, 120, 420, 0},      // 1450 row of darts
    {100, 106, 720, 340, 0},       // 1550 launcher
    {100, 120, 0, 0, 0},           // 1650 wave mark
    {0, 5007, 680, 280, 0},        // 1650 loopers
    {100, 5007, 680, 160, 3},      // 1750 loopers
    {100, 114, 700, 392, 0},       // 1850 hopping turret
    {100, 120, 0, 0, 0},           // 1950 wave mark
    {0, 117, 600, 260, 1},         // 1950 rising turret
    {100, 5009, 680, 140, 0},      // 2050 file of darts
    {90, 5003, 0, 0, 0},           // 2140 zigzag fan
    {90, 81, 0, 220, 0},           // 2230 gunship
    {70, 25001, 0, 0, 0},          // 2300 bands speed up and sink
    {0, 115, 0, 0, 0},             // 2300 section: the sinking bands
    {20, 5002, 60, 240, 0},        // 2320 row of sways
    {90, 101, 700, 120, 0},        // 2410 turret carrier
    {90, 101, 700, 300, 3},        // 2500 turret carrier
    {50, 120, 0, 0, 0},            // 2550 wave mark
    {30, 98, 600, 440, 0},         // 2580 sign
    {90, 5005, 0, 0, 0},           // 2670 shedding wrecks
    {10, 109, 320, -40, 0},        // 2680 ring carrier
    {1, 90000, 900, 0, 0},         // 2681 wait
    {69, 5004, 0, 0, 0},           // 2750 drifting hulk
    {80, 114, 720, 392, 0},        // 2830 hopping turret
    {70, 120, 0, 0, 0},            // 2900 wave mark
    {10, 114, 780, 392, 2},        // 2910 hopping turret
    {80, 5011, 1234, 2228, 0},     // 2990 braking swoopers
    {80, 117, 440, 320, 0},        // 3070 rising turret
    {70, 106, 720, 340, 1},        // 3140 launcher
    {10, 120, 0, 0, 0},            // 3150 wave mark
    {60, 5009, 680, 260, 0},       // 3210 file of darts
    {80, 81, 0, 380, 1},           // 3290 gunship
    {70, 5002, 80, 300, 0},        // 3360 row of sways
    {40, 190000, 0, 0, 0},         // 3400 lower band rises
    {0, 115, 0, 0, 0},             // 3400 section: the rising band
    {30, 5006, 680, 120, 0},       // 3430 loopers
    {60, 5011, 4321, 2405, 0},     // 3490 braking swoopers
    {70, 5001, 680, 240, 0},       // 3560 swoopers
    {60, 5002, 100, 380, 0},       // 3620 row of sways
    {30, 120, 0, 0, 0},            // 3650 wave mark
    {30, 5003, 0, 0, 0},           // 3680 zigzag fan
    {70, 81, 0, 160, 0},           // 3750 gunship
    {50, 5009, 680, 100, 0},       // 3800 file of darts
    {60, 5002, 180, 420, 0},       // 3860 row of sways
    {60, 5011, 2024, 2059, 0},     // 3920 braking swoopers
    {30, 120, 0, 0, 0},            // 3950 wave mark
    {20, 5008, 100, 260, 0},       // 3970 row of darts
    {60, 101, 700, 140, 0},        // 4030 turret carrier
    {50, 5011, 777, 4558, 0},      // 4080 braking swoopers
    {50, 5001, 680, 160, 0},       // 4130 swoopers
    {50, 101, 460, 1, 1},          // 4180 turret carrier
    {40, 5002, 60, 220, 0},        // 4220 row of sways
    {30, 120, 0, 0, 0},            // 4250 wave mark
    {20, 97, 600, 300, 0},         // 4270 sign
    {40, 114, 700, 296, 0},        // 4310 hopping turret
    {40, 117, 480, 200, 0},        // 4350 rising turret
    {40, 5005, 0, 0, 0},           // 4390 shedding wrecks
    {40, 5004, 0, 0, 0},           // 4430 drifting hulk
    {40, 5011, 3141, 2611, 0},     // 4470 braking swoopers
    {30, 5002, 200, 440, 0},       // 4500 row of sways
    {40, 5009, 680, 180, 0},       // 4540 file of darts
    {30, 114, 700, 296, 0},        // 4570 hopping turret
    {30, 97, 600, 120, 0},         // 4600 sign
    {30, 5001, 680, 380, 1},       // 4630 swoopers
    {30, 5002, 80, 300, 0},        // 4660 row of sways
    {40, 1400001, 0, 0, 0},        // 4700 boss warning
    {300, 1500001, 480, -160, 0},  // 5000 boss of stage 1
    {1, 90000, -9000000, 0, 0},    // 5001 wait
    {1, 1399999, 0, 0, 0},         // 5002 players invulnerable
    {200, 1400002, 0, 0, 0},       // 5202 stage clear
    {90000, 90000, 40, 240, 0},    // end mark
};
