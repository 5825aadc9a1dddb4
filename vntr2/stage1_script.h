// The script of stage 1: 87 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does. The attract demo of this stage
// starts at entry 1.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage1Script[] = {
    {2, 1400000, 0, 0, 0},         // 2 stage title
    {88, 5002, 100, 340, 0},       // 90 row of sways
    {110, 5002, 300, 420, 0},      // 200 row of sways
    {100, 5001, 680, 100, 0},      // 300 swoopers
    {120, 5009, 680, 380, 0},      // 420 file of darts
    {180, 101, 700, 160, 0},       // 600 turret carrier
    {40, 5006, 680, 200, 0},       // 640 loopers
    {60, 101, 700, 320, 2},        // 700 turret carrier
    {40, 97, 560, 400, 0},         // 740 sign
    {40, 114, 700, 392, 0},        // 780 hopping turret
    {20, 114, 760, 392, 1},        // 800 hopping turret
    {100, 117, 520, 300, 0},       // 900 rising turret
    {60, 101, 420, 1, 0},          // 960 turret carrier
    {40, 5008, 120, 420, 0},       // 1000 row of darts
    {60, 106, 720, 340, 0},        // 1060 launcher
    {60, 5007, 680, 280, 0},       // 1120 loopers
    {30, 5007, 680, 160, 3},       // 1150 loopers
    {50, 114, 700, 392, 0},        // 1200 hopping turret
    {30, 117, 600, 260, 1},        // 1230 rising turret
    {60, 5009, 680, 140, 0},       // 1290 file of darts
    {50, 5002, 240, 440, 1},       // 1340 row of sways
    {60, 5003, 0, 0, 0},           // 1400 zigzag fan
    {80, 81, 0, 220, 0},           // 1480 gunship
    {60, 5002, 60, 240, 0},        // 1540 row of sways
    {60, 101, 700, 120, 0},        // 1600 turret carrier
    {30, 101, 700, 300, 3},        // 1630 turret carrier
    {50, 98, 600, 440, 0},         // 1680 sign
    {20, 5005, 0, 0, 0},           // 1700 shedding wrecks
    {20, 5004, 0, 0, 0},           // 1720 drifting hulk
    {40, 114, 720, 392, 0},        // 1760 hopping turret
    {30, 114, 780, 392, 2},        // 1790 hopping turret
    {60, 5011, 1234, 2228, 0},     // 1850 braking swoopers
    {50, 117, 440, 320, 0},        // 1900 rising turret
    {80, 106, 720, 340, 1},        // 1980 launcher
    {60, 5009, 680, 260, 0},       // 2040 file of darts
    {40, 5009, 680, 420, 2},       // 2080 file of darts
    {70, 81, 0, 380, 1},           // 2150 gunship
    {150, 25001, 0, 0, 0},         // 2300 bands speed up and sink
    {30, 5002, 80, 300, 0},        // 2330 row of sways
    {70, 5006, 680, 120, 0},       // 2400 loopers
    {20, 5002, 300, 440, 3},       // 2420 row of sways
    {60, 5011, 4321, 2405, 0},     // 2480 braking swoopers
    {80, 5001, 680, 240, 0},       // 2560 swoopers
    {60, 5008, 60, 400, 1},        // 2620 row of darts
    {60, 109, 320, -40, 0},        // 2680 ring carrier
    {1, 90000, 900, 0, 0},         // 2681 wait
    {59, 5002, 100, 380, 0},       // 2740 row of sways
    {60, 5003, 0, 0, 0},           // 2800 zigzag fan
    {60, 5011, 999, 2241, 1},      // 2860 braking swoopers
    {60, 81, 0, 160, 0},           // 2920 gunship
    {60, 5009, 680, 100, 0},       // 2980 file of darts
    {40, 5001, 680, 300, 3},       // 3020 swoopers
    {40, 5002, 180, 420, 0},       // 3060 row of sways
    {60, 5011, 2024, 2059, 0},     // 3120 braking swoopers
    {80, 5009, 680, 320, 1},       // 3200 file of darts
    {60, 5002, 40, 260, 0},        // 3260 row of sways
    {70, 96, 560, 240, 0},         // 3330 sign
    {70, 190000, 0, 0, 0},         // 3400 lower band rises
    {60, 5008, 100, 260, 0},       // 3460 row of darts
    {80, 101, 700, 140, 0},        // 3540 turret carrier
    {60, 5011, 777, 4558, 0},      // 3600 braking swoopers
    {100, 5001, 680, 160, 0},      // 3700 swoopers
    {60, 101, 460, 1, 1},          // 3760 turret carrier
    {60, 5002, 60, 220, 0},        // 3820 row of sways
    {80, 97, 600, 300, 0},         // 3900 sign
    {50, 114, 700, 296, 0},        // 3950 hopping turret
    {30, 114, 760, 296, 3},        // 3980 hopping turret
    {40, 117, 480, 200, 0},        // 4020 rising turret
    {40, 5005, 0, 0, 0},           // 4060 shedding wrecks
    {20, 5004, 0, 0, 0},           // 4080 drifting hulk
    {60, 117, 560, 160, 2},        // 4140 rising turret
    {60, 5011, 3141, 2611, 0},     // 4200 braking swoopers
    {50, 5002, 200, 440, 0},       // 4250 row of sways
    {50, 5009, 680, 180, 0},       // 4300 file of darts
    {60, 114, 700, 296, 0},        // 4360 hopping turret
    {60, 97, 600, 120, 0},         // 4420 sign
    {40, 5009, 680, 60, 2},        // 4460 file of darts
    {20, 81, 0, 300, 3},           // 4480 gunship
    {60, 5002, 60, 200, 2},        // 4540 row of sways
    {60, 5001, 680, 380, 1},       // 4600 swoopers
    {40, 5002, 80, 300, 0},        // 4640 row of sways
    {60, 1400001, 0, 0, 0},        // 4700 boss warning
    {300, 1500001, 480, -160, 0},  // 5000 boss of stage 1
    {1, 90000, -9000000, 0, 0},    // 5001 wait
    {1, 1399999, 0, 0, 0},         // 5002 players invulnerable
    {200, 1400002, 0, 0, 0},       // 5202 stage clear
    {90000, 90000, 40, 240, 0},    // end mark
};
