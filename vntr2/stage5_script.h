// The script of stage 5: 96 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does.
// The small objects drift along the turning vector of the background; two large carriers are
// each followed by a short wait.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage5Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {78, 5034, 80, 400, 0},       // 80 row of swoopers
    {80, 5001, 680, 160, 0},      // 160 swoopers
    {80, 176, 680, 240, 0},       // 240 braking shooter
    {60, 5029, 680, 80, 0},       // 300 returning flyers
    {60, 5034, 120, 440, 0},      // 360 row of swoopers
    {60, 177, 0, 200, 0},         // 420 projectile launcher
    {60, 5029, 680, 400, 0},      // 480 returning flyers
    {60, 180, 680, 360, 0},       // 540 charger
    {60, 5006, 680, 300, 0},      // 600 loopers
    {60, 5034, 60, 300, 1},       // 660 row of swoopers
    {60, 177, 0, 140, 0},         // 720 projectile launcher
    {40, 177, 1, 340, 2},         // 760 projectile launcher
    {60, 5029, 680, 240, 0},      // 820 returning flyers
    {60, 176, 680, 120, 0},       // 880 braking shooter
    {60, 5034, 200, 440, 0},      // 940 row of swoopers
    {60, 180, 680, 140, 0},       // 1000 charger
    {40, 5007, 680, 100, 0},      // 1040 loopers
    {60, 5029, 680, 60, 0},       // 1100 returning flyers
    {60, 98, 600, 240, 0},        // 1160 sign
    {60, 170, -1400, -100, 0},    // 1220 large carrier
    {1, 90000, 240, 0, 0},        // 1221 wait 240 frames
    {59, 5034, 100, 360, 0},      // 1280 row of swoopers
    {60, 5029, 680, 420, 0},      // 1340 returning flyers
    {60, 180, 680, 400, 1},       // 1400 charger
    {60, 5006, 680, 200, 0},      // 1460 loopers
    {60, 177, 1, 260, 0},         // 1520 projectile launcher
    {60, 5034, 80, 300, 0},       // 1580 row of swoopers
    {60, 176, 680, 360, 0},       // 1640 braking shooter
    {60, 5029, 680, 140, 0},      // 1700 returning flyers
    {60, 5007, 680, 380, 0},      // 1760 loopers
    {60, 180, 680, 240, 0},       // 1820 charger
    {60, 5034, 140, 420, 0},      // 1880 row of swoopers
    {60, 177, 0, 380, 0},         // 1940 projectile launcher
    {40, 177, 1, 120, 3},         // 1980 projectile launcher
    {60, 5001, 680, 300, 0},      // 2040 swoopers
    {60, 5029, 680, 300, 1},      // 2100 returning flyers
    {60, 97, 560, 200, 0},        // 2160 sign
    {40, 180, 680, 100, 0},       // 2200 charger
    {60, 5034, 60, 260, 0},       // 2260 row of swoopers
    {60, 5006, 680, 140, 0},      // 2320 loopers
    {60, 177, 0, 300, 0},         // 2380 projectile launcher
    {60, 5029, 680, 420, 0},      // 2440 returning flyers
    {60, 176, 680, 200, 0},       // 2500 braking shooter
    {60, 5034, 160, 440, 2},      // 2560 row of swoopers
    {60, 5007, 680, 260, 0},      // 2620 loopers
    {60, 180, 680, 380, 0},       // 2680 charger
    {60, 5029, 680, 100, 0},      // 2740 returning flyers
    {60, 97, 560, 360, 0},        // 2800 sign
    {40, 177, 1, 180, 0},         // 2840 projectile launcher
    {60, 5034, 80, 340, 0},       // 2900 row of swoopers
    {60, 5006, 680, 360, 0},      // 2960 loopers
    {60, 5029, 680, 200, 2},      // 3020 returning flyers
    {40, 98, 360, 400, 0},        // 3060 sign
    {40, 170, 600, 560, 0},       // 3100 large carrier
    {1, 90000, 240, 0, 0},        // 3101 wait 240 frames
    {59, 5034, 100, 400, 0},      // 3160 row of swoopers
    {60, 177, 0, 240, 0},         // 3220 projectile launcher
    {60, 5007, 680, 160, 0},      // 3280 loopers
    {60, 5029, 680, 380, 0},      // 3340 returning flyers
    {60, 180, 680, 200, 0},       // 3400 charger
    {60, 5034, 60, 300, 0},       // 3460 row of swoopers
    {60, 176, 680, 300, 1},       // 3520 braking shooter
    {60, 5001, 680, 400, 0},      // 3580 swoopers
    {60, 5029, 680, 60, 0},       // 3640 returning flyers
    {60, 177, 1, 360, 0},         // 3700 projectile launcher
    {60, 5034, 180, 440, 0},      // 3760 row of swoopers
    {60, 5006, 680, 240, 1},      // 3820 loopers
    {60, 180, 680, 320, 0},       // 3880 charger
    {60, 5029, 680, 240, 0},      // 3940 returning flyers
    {60, 5034, 60, 240, 1},       // 4000 row of swoopers
    {60, 5007, 680, 340, 0},      // 4060 loopers
    {60, 177, 0, 160, 2},         // 4120 projectile launcher
    {60, 5029, 680, 420, 0},      // 4180 returning flyers
    {60, 176, 680, 180, 0},       // 4240 braking shooter
    {60, 5034, 120, 360, 0},      // 4300 row of swoopers
    {60, 180, 680, 420, 2},       // 4360 charger
    {60, 5006, 680, 140, 3},      // 4420 loopers
    {60, 5001, 680, 120, 0},      // 4480 swoopers
    {60, 5034, 80, 440, 0},       // 4540 row of swoopers
    {60, 177, 1, 280, 0},         // 4600 projectile launcher
    {60, 5029, 680, 320, 0},      // 4660 returning flyers
    {60, 5007, 680, 200, 3},      // 4720 loopers
    {60, 5034, 100, 320, 3},      // 4780 row of swoopers
    {60, 98, 560, 300, 0},        // 4840 sign
    {40, 180, 680, 240, 0},       // 4880 charger
    {60, 5029, 680, 60, 0},       // 4940 returning flyers
    {30, 5034, 60, 280, 2},       // 4970 row of swoopers
    {30, 97, 560, 120, 0},        // 5000 sign
    {40, 5034, 140, 400, 0},      // 5040 row of swoopers
    {60, 1400001, 0, 0, 0},       // 5100 boss warning
    {300, 1500005, 600, 240, 0},  // 5400 boss of stage 5
    {1, 90000, -9000000, 0, 0},   // 5401 hold until the boss is gone
    {1, 1399999, 0, 0, 0},        // 5402 players invulnerable
    {200, 1400002, 0, 0, 0},      // 5602 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
