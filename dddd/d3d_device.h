// Placeholder of the Direct3D device unit (Use3D): the objects the display holds for it. The
// Direct3D unit replaces this file whole.
#pragma once

struct TDDDD3D {};
