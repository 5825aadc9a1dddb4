// The "WAVE" resource of each sound-effect slot; slots not listed hold resource 152.
#pragma once

constexpr int kDefaultEffectResource = 152;

struct EffectResource {
  int slot;
  int resource;
};

constexpr EffectResource kEffectResources[] = {
    {0, 155},  {1, 147},  {2, 148},  {3, 150},  {4, 146},  {5, 153},  {6, 155},  {7, 149},
    {8, 145},  {9, 151},  {10, 152}, {11, 158}, {12, 167}, {13, 169}, {14, 173}, {15, 238},
    {16, 240}, {17, 241}, {18, 242}, {19, 243}, {20, 244}, {21, 262}, {24, 239}, {25, 263},
    {30, 179}, {31, 180}, {32, 181}, {33, 245}, {34, 264}, {35, 265}, {36, 268}, {37, 266},
    {38, 267}, {50, 185}, {51, 186}, {52, 261}, {60, 188},
};
