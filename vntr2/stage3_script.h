// The script of stage 3: 107 entries, ending with the end mark.
// Each entry: delay, command, x, y, lowest difficulty; the comment gives the script frame
// (frames in which the script runs) and what the entry does.
// The stage keeps to the open sky: stop-and-go flyers, carriers, chasers, two armed sections and
// a roaming heavy before the boss.
#pragma once
#include "vntr2/game_scene.h"

inline constexpr StageScriptEntry kStage3Script[] = {
    {2, 1400000, 0, 0, 0},        // 2 stage title
    {78, 5021, 80, 400, 0},       // 80 row of stop-and-go flyers
    {100, 5002, 120, 360, 0},     // 180 row of sways
    {100, 5021, 60, 300, 0},      // 280 row of stop-and-go flyers
    {60, 150, 520, 200, 0},       // 340 bouncing bursters
    {80, 5009, 680, 380, 0},      // 420 file of darts
    {60, 97, 560, 140, 0},        // 480 sign
    {40, 144, 460, 150, 0},       // 520 descending carrier
    {80, 5021, 180, 440, 1},      // 600 row of stop-and-go flyers
    {60, 5022, 560, 0, 0},        // 660 stop-and-go pincer
    {80, 150, 360, 240, 0},       // 740 bouncing bursters
    {60, 5002, 80, 280, 0},       // 800 row of sways
    {60, 144, 560, 230, 0},       // 860 descending carrier
    {20, 144, 300, 110, 2},       // 880 descending carrier
    {60, 5021, 100, 420, 0},      // 940 row of stop-and-go flyers
    {60, 146, 400, 120, 0},       // 1000 chaser
    {40, 147, 420, 380, 0},       // 1040 chaser
    {60, 5012, 100, 380, 0},      // 1100 row of heavies
    {80, 5022, 480, 0, 0},        // 1180 stop-and-go pincer
    {40, 5022, 600, 0, 3},        // 1220 stop-and-go pincer
    {40, 81, 0, 200, 0},          // 1260 gunship
    {60, 5021, 60, 240, 0},       // 1320 row of stop-and-go flyers
    {60, 150, 440, 160, 1},       // 1380 bouncing bursters
    {20, 390001, 0, 0, 0},        // 1400 section mark
    {40, 98, 600, 380, 0},        // 1440 sign
    {60, 141, 0, 0, 0},           // 1500 heavy that turns back
    {60, 5009, 680, 120, 0},      // 1560 file of darts
    {60, 146, 380, 100, 0},       // 1620 chaser
    {20, 147, 380, 400, 0},       // 1640 chaser
    {60, 5021, 120, 440, 0},      // 1700 row of stop-and-go flyers
    {60, 5022, 520, 0, 0},        // 1760 stop-and-go pincer
    {60, 144, 400, 200, 0},       // 1820 descending carrier
    {20, 150, 580, 220, 0},       // 1840 bouncing bursters
    {60, 5012, 60, 300, 0},       // 1900 row of heavies
    {60, 146, 460, 160, 1},       // 1960 chaser
    {20, 147, 460, 360, 2},       // 1980 chaser
    {60, 5002, 200, 440, 0},      // 2040 row of sways
    {60, 98, 600, 200, 0},        // 2100 sign
    {40, 81, 0, 140, 0},          // 2140 gunship
    {20, 144, 480, 160, 1},       // 2160 descending carrier
    {40, 5021, 80, 360, 0},       // 2200 row of stop-and-go flyers
    {60, 5022, 440, 0, 0},        // 2260 stop-and-go pincer
    {60, 150, 300, 180, 0},       // 2320 bouncing bursters
    {60, 146, 420, 80, 0},        // 2380 chaser
    {20, 147, 420, 420, 0},       // 2400 chaser
    {60, 5009, 680, 300, 0},      // 2460 file of darts
    {60, 5001, 680, 180, 0},      // 2520 swoopers
    {60, 144, 500, 130, 0},       // 2580 descending carrier
    {20, 144, 260, 240, 3},       // 2600 descending carrier
    {60, 5021, 100, 300, 0},      // 2660 row of stop-and-go flyers
    {60, 5012, 140, 420, 1},      // 2720 row of heavies
    {80, 98, 600, 300, 0},        // 2800 sign
    {60, 149, 760, 320, 0},       // 2860 armed large sections
    {80, 5021, 60, 200, 0},       // 2940 row of stop-and-go flyers
    {60, 150, 480, 200, 0},       // 3000 bouncing bursters
    {60, 5022, 560, 0, 0},        // 3060 stop-and-go pincer
    {60, 5009, 680, 120, 0},      // 3120 file of darts
    {40, 144, 420, 120, 0},       // 3160 descending carrier
    {30, 97, 560, 360, 0},        // 3190 sign
    {30, 98, 600, 300, 0},        // 3220 sign
    {60, 149, 760, 300, 0},       // 3280 armed large sections
    {80, 5021, 80, 220, 1},       // 3360 row of stop-and-go flyers
    {60, 5022, 600, 0, 2},        // 3420 stop-and-go pincer
    {60, 390001, 0, 0, 0},        // 3480 section mark
    {20, 98, 480, 120, 0},        // 3500 sign
    {60, 152, 480, -60, 0},       // 3560 roaming heavy
    {1, 90000, 600, 0, 0},        // 3561 wait 600 frames
    {59, 5002, 100, 300, 0},      // 3620 row of sways
    {40, 5021, 100, 440, 2},      // 3660 row of stop-and-go flyers
    {40, 146, 400, 120, 0},       // 3700 chaser
    {20, 147, 400, 380, 0},       // 3720 chaser
    {80, 5021, 80, 420, 0},       // 3800 row of stop-and-go flyers
    {60, 5009, 680, 400, 0},      // 3860 file of darts
    {60, 150, 420, 220, 0},       // 3920 bouncing bursters
    {60, 5012, 100, 340, 0},      // 3980 row of heavies
    {60, 144, 560, 180, 0},       // 4040 descending carrier
    {20, 144, 340, 250, 1},       // 4060 descending carrier
    {60, 81, 0, 320, 0},          // 4120 gunship
    {60, 5022, 500, 0, 0},        // 4180 stop-and-go pincer
    {60, 5021, 60, 340, 0},       // 4240 row of stop-and-go flyers
    {60, 150, 520, 160, 2},       // 4300 bouncing bursters
    {40, 146, 440, 100, 0},       // 4340 chaser
    {20, 147, 440, 420, 3},       // 4360 chaser
    {60, 5007, 680, 120, 0},      // 4420 loopers
    {60, 5002, 160, 420, 0},      // 4480 row of sways
    {60, 98, 600, 380, 0},        // 4540 sign
    {60, 141, 0, 0, 0},           // 4600 heavy that turns back
    {60, 5009, 680, 180, 1},      // 4660 file of darts
    {40, 5022, 460, 0, 0},        // 4700 stop-and-go pincer
    {40, 5021, 100, 380, 0},      // 4740 row of stop-and-go flyers
    {60, 150, 380, 200, 0},       // 4800 bouncing bursters
    {60, 146, 400, 140, 1},       // 4860 chaser
    {20, 147, 400, 340, 0},       // 4880 chaser
    {60, 5012, 80, 400, 0},       // 4940 row of heavies
    {60, 5007, 680, 300, 0},      // 5000 loopers
    {60, 5001, 680, 220, 3},      // 5060 swoopers
    {40, 98, 560, 240, 2},        // 5100 sign
    {20, 81, 0, 260, 0},          // 5120 gunship
    {60, 5021, 120, 440, 2},      // 5180 row of stop-and-go flyers
    {40, 150, 460, 200, 0},       // 5220 bouncing bursters
    {60, 5022, 540, 0, 1},        // 5280 stop-and-go pincer
    {60, 1400001, 0, 0, 0},       // 5340 boss warning
    {300, 1500003, 600, -64, 0},  // 5640 boss of stage 3
    {1, 90000, -9000000, 0, 0},   // 5641 hold until the boss is gone
    {1, 1399999, 0, 0, 0},        // 5642 players invulnerable
    {200, 1400002, 0, 0, 0},      // 5842 stage clear
    {90000, 90000, 40, 240, 0},   // end mark
};
