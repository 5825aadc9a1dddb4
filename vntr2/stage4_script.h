// The script of stage 4: 122 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does.
// The tall structure comes in with the second entry; later entries break its top away (400002)
// and fade the scenery (400003) before the boss.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage4Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {38, 400001, 0, 0, 0},        // 40 the structure comes in
    {60, 5002, 100, 340, 0},      // 100 row of sways
    {70, 5038, 680, 120, 0},      // 170 file of darts
    {60, 157, -3000, 420, 0},     // 230 runner and rider
    {50, 5029, 680, 80, 0},       // 280 returning flyers
    {60, 5038, 680, 360, 0},      // 340 file of darts
    {60, 157, -2500, 420, 0},     // 400 runner and rider
    {30, 157, -4000, 420, 2},     // 430 runner and rider
    {50, 5024, 680, 120, 0},      // 480 looping flyers
    {60, 5036, 200, 4, 0},        // 540 risers
    {60, 5009, 680, 300, 0},      // 600 file of darts
    {40, 99, 600, 260, 0},        // 640 sign
    {40, 162, 700, 200, 0},       // 680 bobbing heavy
    {80, 5029, 680, 400, 0},      // 760 returning flyers
    {60, 5001, 680, 140, 0},      // 820 swoopers
    {60, 5025, 3, 420, 0},        // 880 turning bar of balls
    {80, 5038, 680, 200, 1},      // 960 file of darts
    {40, 157, -3200, 420, 0},     // 1000 runner and rider
    {60, 5036, 440, 5, 0},        // 1060 risers
    {60, 5002, 160, 420, 0},      // 1120 row of sways
    {60, 5026, 4, 200, 0},        // 1180 falling rope of balls
    {60, 5007, 680, 320, 0},      // 1240 loopers
    {60, 5029, 680, 60, 0},       // 1300 returning flyers
    {40, 157, -2800, 420, 0},     // 1340 runner and rider
    {40, 5038, 680, 420, 0},      // 1380 file of darts
    {60, 5025, -3, 240, 0},       // 1440 turning bar of balls
    {60, 96, 600, 180, 0},        // 1500 sign
    {40, 162, 700, 160, 0},       // 1540 bobbing heavy
    {60, 5006, 680, 260, 0},      // 1600 loopers
    {60, 5036, 320, 4, 0},        // 1660 risers
    {60, 5024, 680, 360, 0},      // 1720 looping flyers
    {60, 5026, -4, 480, 1},       // 1780 falling rope of balls
    {40, 5029, 680, 420, 0},      // 1820 returning flyers
    {60, 5025, 2, 520, 0},        // 1880 turning bar of balls
    {60, 5038, 680, 100, 0},      // 1940 file of darts
    {60, 5007, 680, 180, 0},      // 2000 loopers
    {60, 5036, 180, 5, 0},        // 2060 risers
    {60, 99, 600, 380, 0},        // 2120 sign
    {40, 157, -3600, 400, 0},     // 2160 runner and rider
    {40, 5026, 4, 320, 0},        // 2200 falling rope of balls
    {60, 5020, 0, 0, 0},          // 2260 closing ring
    {60, 5029, 680, 240, 1},      // 2320 returning flyers
    {60, 5025, -2, 160, 0},       // 2380 turning bar of balls
    {60, 5001, 680, 380, 0},      // 2440 swoopers
    {60, 162, 700, 300, 0},       // 2500 bobbing heavy
    {40, 97, 600, 120, 0},        // 2540 sign
    {40, 5038, 680, 340, 0},      // 2580 file of darts
    {60, 5036, 520, 4, 0},        // 2640 risers
    {60, 5002, 80, 300, 0},       // 2700 row of sways
    {60, 5025, 3, 360, 0},        // 2760 turning bar of balls
    {60, 5026, -2, 560, 0},       // 2820 falling rope of balls
    {40, 157, -3000, 400, 0},     // 2860 runner and rider
    {20, 157, -4200, 400, 3},     // 2880 runner and rider
    {60, 5029, 680, 100, 0},      // 2940 returning flyers
    {60, 5007, 680, 420, 0},      // 3000 loopers
    {60, 5025, -3, 480, 2},       // 3060 turning bar of balls
    {40, 99, 600, 200, 0},        // 3100 sign
    {40, 162, 700, 140, 0},       // 3140 bobbing heavy
    {60, 5036, 360, 6, 0},        // 3200 risers
    {60, 5024, 680, 80, 0},       // 3260 looping flyers
    {60, 5038, 680, 260, 0},      // 3320 file of darts
    {60, 5026, 4, 160, 0},        // 3380 falling rope of balls
    {60, 5029, 680, 380, 0},      // 3440 returning flyers
    {60, 5025, 2, 280, 0},        // 3500 turning bar of balls
    {60, 5006, 680, 120, 1},      // 3560 loopers
    {60, 5008, 100, 400, 0},      // 3620 row of darts
    {60, 157, -3400, 400, 0},     // 3680 runner and rider
    {40, 5036, 240, 5, 0},        // 3720 risers
    {60, 5025, -2, 440, 0},       // 3780 turning bar of balls
    {60, 96, 600, 300, 0},        // 3840 sign
    {40, 162, 700, 260, 0},       // 3880 bobbing heavy
    {60, 5029, 680, 60, 0},       // 3940 returning flyers
    {60, 5002, 120, 380, 0},      // 4000 row of sways
    {60, 5026, -4, 400, 0},       // 4060 falling rope of balls
    {60, 5038, 680, 160, 0},      // 4120 file of darts
    {60, 400002, 0, 0, 0},        // 4180 the top parts break away
    {20, 5025, 3, 200, 0},        // 4200 turning bar of balls
    {60, 5001, 680, 300, 0},      // 4260 swoopers
    {60, 5036, 420, 4, 0},        // 4320 risers
    {40, 5029, 680, 420, 2},      // 4360 returning flyers
    {40, 157, -3000, 400, 0},     // 4400 runner and rider
    {40, 5038, 680, 380, 0},      // 4440 file of darts
    {60, 5026, 2, 240, 0},        // 4500 falling rope of balls
    {60, 5020, 0, 0, 2},          // 4560 closing ring
    {60, 5025, -3, 400, 0},       // 4620 turning bar of balls
    {60, 99, 600, 160, 0},        // 4680 sign
    {40, 162, 700, 180, 1},       // 4720 bobbing heavy
    {60, 5007, 680, 220, 0},      // 4780 loopers
    {60, 5036, 280, 5, 0},        // 4840 risers
    {60, 5029, 680, 120, 0},      // 4900 returning flyers
    {60, 5008, 60, 340, 0},       // 4960 row of darts
    {60, 5038, 680, 300, 1},      // 5020 file of darts
    {40, 5025, 2, 320, 0},        // 5060 turning bar of balls
    {60, 157, -3800, 400, 0},     // 5120 runner and rider
    {40, 5026, 4, 480, 2},        // 5160 falling rope of balls
    {60, 5024, 680, 400, 0},      // 5220 looping flyers
    {60, 5029, 680, 240, 0},      // 5280 returning flyers
    {20, 97, 600, 420, 0},        // 5300 sign
    {40, 5006, 680, 360, 0},      // 5340 loopers
    {60, 5036, 480, 5, 1},        // 5400 risers
    {40, 5025, -2, 180, 1},       // 5440 turning bar of balls
    {60, 5038, 680, 80, 0},       // 5500 file of darts
    {60, 5009, 680, 200, 0},      // 5560 file of darts
    {40, 5007, 680, 280, 3},      // 5600 loopers
    {40, 5001, 680, 160, 0},      // 5640 swoopers
    {40, 5025, 3, 560, 3},        // 5680 turning bar of balls
    {40, 5038, 680, 440, 2},      // 5720 file of darts
    {40, 98, 600, 300, 3},        // 5760 sign
    {40, 5026, -3, 300, 3},       // 5800 falling rope of balls
    {20, 157, -3200, 400, 3},     // 5820 runner and rider
    {20, 96, 600, 240, 2},        // 5840 sign
    {60, 400003, 0, 0, 0},        // 5900 the scenery fades
    {40, 98, 600, 140, 0},        // 5940 sign
    {60, 5025, 2, 360, 0},        // 6000 turning bar of balls
    {40, 98, 600, 300, 0},        // 6040 sign
    {60, 1400001, 0, 0, 0},       // 6100 boss warning
    {300, 1500004, 500, 512, 0},  // 6400 boss of stage 4
    {1, 90000, -9000000, 0, 0},   // 6401 hold until the boss is gone
    {1, 1399999, 0, 0, 0},        // 6402 players invulnerable
    {200, 1400002, 0, 0, 0},      // 6602 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
