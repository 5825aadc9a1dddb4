// setup's fixed texts (UTF-8 here, turned into Shift-JIS where used) and the answers of its
// dialogs.
#pragma once
#include <string>

#include "platform/core/sjis.h"

namespace setup {

// Shift-JIS bytes of a text of this file.
inline std::string Sj(const char* utf8) { return hako::sjis::FromUtf8(utf8); }

// Dialog answers.
constexpr int kAnswerOk = 1;      // 継続, ｲﾝｽﾄｰﾙ開始, 終了
constexpr int kAnswerCancel = 2;  // 中止, 戻る of the cancel question, Escape
constexpr int kAnswerAbort = 3;   // 中止 of the warning
constexpr int kAnswerForce = 4;   // 強行
constexpr int kAnswerBack = 101;  // 戻る of the confirmation
constexpr int kAnswerSkip = 102;  // ｽｷｯﾌﾟ

// Template ids.
constexpr unsigned kBackdropDialog = 102;
constexpr unsigned kWelcomeDialog = 129;
constexpr unsigned kDestDirDialog = 130;
constexpr unsigned kConfirmDialog = 131;
constexpr unsigned kCopyingDialog = 132;
constexpr unsigned kInsertDiskDialog = 133;
constexpr unsigned kCancelDialog = 134;
constexpr unsigned kWarningDialog = 136;
constexpr unsigned kProgmanDialog = 138;

namespace text {
constexpr const char* kIniFailed =
    "初期化ファイル(SETUP.INI)の読み込みに失敗しました。\n(SETUP.INIの記述に問題があります。)";
constexpr const char* kTitleSuffix = " セットアップ";
constexpr const char* kVersion = "SetUp Version 1.91";
// Each maker line fits the 200 pixels between its left edge and the screen's right edge.
constexpr const char* kRights = "(C) 1997 Vantor Soft";
constexpr const char* kWeb = "www.vantor.example";
constexpr const char* kAppDirFailed = "ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。";
constexpr const char* kCopyDirFailed =
    "ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。\nSETUP.INIに誤りがあります。ｾｯﾄｱｯﾌﾟを中止します。";
constexpr const char* kDone = "セットアップが終了しました。";
constexpr const char* kNoDde = "ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰとDDEﾌﾟﾛﾄｺﾙが確立できません。";
constexpr const char* kGroupFailed = "ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｸﾞﾙｰﾌﾟ作成要求に失敗しました。";
constexpr const char* kItemFailed = "ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｱｲﾃﾑ作成要求に失敗しました。";
constexpr const char* kInUse1 = "ｲﾝｽﾄｰﾙを行うﾌｧｲﾙが使用されています。";
constexpr const char* kInUse2 = "全てのｱﾌﾟﾘｹｰｼｮﾝを終了して下さい。";
constexpr const char* kBuffTooSmall1 = "この環境ではｾｯﾄｱｯﾌﾟを継続";
constexpr const char* kBuffTooSmall2 = "できません。";
}  // namespace text

}  // namespace setup
