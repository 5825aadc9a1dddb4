// Debugger texts of CSpriteList, converted to Shift-JIS once.
#pragma once

#include <string>

#include "platform/core/sjis.h"

namespace sprite_list_texts {

// Each text is converted from its UTF-8 literal by hako::sjis::FromUtf8 once, during static
// initialisation, and because the strings are inline const every file that includes this header
// shares the same object. Callers pass c_str() straight to the debugger output.
inline const std::string kCreateDummysFailed =
    hako::sjis::FromUtf8("CSpriteList::CreateDummys - IMAGESの初期化に失敗");
inline const std::string kAllocFailed =
    hako::sjis::FromUtf8("CSpriteList::AllocateImageMemory - 画像データの領域が確保できません");
inline const std::string kBmpNotInit =
    hako::sjis::FromUtf8("CSpriteList::GetImageforBMP - 初期化が終了していません。");
inline const std::string kBmpIndex =
    hako::sjis::FromUtf8("CSpriteList::GetImageforBMP - 指定番号が初期化時に指定した枚数を超えています");
// From this text on, all but the SetFrame motion text end in a newline. The CreateDummys,
// AllocateImageMemory and both GetImageforBMP texts above have none.
inline const std::string kDrawNotInit =
    hako::sjis::FromUtf8("CSpriteList::DrawToPlane - 初期化が終了していません。\n");
inline const std::string kDrawIndex =
    hako::sjis::FromUtf8("CSpriteList::DrawToPlane - 指定番号が初期化時に指定した枚数を超えています\n");
inline const std::string kSaveFailed =
    hako::sjis::FromUtf8("CSpriteList::SaveToFile - ファイル作成（オープン）に失敗しました.\n");
inline const std::string kLoadOpen =
    hako::sjis::FromUtf8("CSpriteList::LoadFromFile - ファイルオープンに失敗しました.\n");
inline const std::string kLoadRecord =
    hako::sjis::FromUtf8("CSpriteList::LoadFromFile - イメージ管理データ読み込み失敗.\n");
inline const std::string kLoadPixels =
    hako::sjis::FromUtf8("CSpriteList::LoadFromFile - ピクセルイメージ読み込み失敗.\n");
inline const std::string kScriptOpen =
    hako::sjis::FromUtf8("CSpriteList::LoadFromScript - ファイルオープンに失敗しました.\n");
inline const std::string kScriptHeader =
    hako::sjis::FromUtf8("CSpriteList::LoadFromScript - ヘッダが不正です.\n");
inline const std::string kMotionOver =
    hako::sjis::FromUtf8("CSpriteList::SetAnimationData - アニメーション番号が超過です.\n");
inline const std::string kStepValue =
    hako::sjis::FromUtf8("CSpriteList::FrameStep - 値が大きすぎます.もしくは不正です.\n");
inline const std::string kStepMotion =
    hako::sjis::FromUtf8("CSpriteList::FrameStep - アニメーション番号が超過、もしくは不正です\n");
inline const std::string kFrameMotion =
    hako::sjis::FromUtf8("CSpriteList::SetFrame - アニメーション番号が超過、もしくは不正です");
inline const std::string kFrameValue =
    hako::sjis::FromUtf8("CSpriteList::SetFrame - 値が大きすぎます.もしくは不正です.\n");

}  // namespace sprite_list_texts
