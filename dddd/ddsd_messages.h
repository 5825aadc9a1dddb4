// The Japanese messages of the sound component, its waves and channels, converted to Shift-JIS once.
#pragma once

#include <string>

#include "platform/core/sjis.h"

namespace hako::dddd::msg {

// Each message is converted from UTF-8 once, during static initialisation, and stays Shift-JIS,
// since every log line and Halt output uses that encoding.
inline const std::string kMsgListenerParams =
    hako::sjis::FromUtf8("Listenerに指定されたパラメータが不適切です");
// Takes three %d values: the rejected channel number, then the lowest and highest valid numbers.
inline const std::string kMsgBadChannel =
    hako::sjis::FromUtf8("チャンネル番号%dは無効です、%d～%dの範囲で指定してください");
inline const std::string kMsgListenerRelease =
    hako::sjis::FromUtf8("DirectSound3D Listnerの解放に失敗しました");
inline const std::string kMsgPrimaryRelease = hako::sjis::FromUtf8("一次バッファの解放に失敗しました");
inline const std::string kMsgDirectSoundRelease = hako::sjis::FromUtf8("DirectSoundの解放に失敗しました");
inline const std::string kMsgSecondaryRelease = hako::sjis::FromUtf8("二次バッファの解放に失敗しました");
inline const std::string kMsgParams3D = hako::sjis::FromUtf8("Params3Dに指定されたパラメータが不適切です");
inline const std::string kMsgCooperativeLevel =
    hako::sjis::FromUtf8("DirectSoundの協調レベルの設定に失敗しました");
inline const std::string kMsgPrimaryCreate = hako::sjis::FromUtf8("一次バッファの作成に失敗しました");
inline const std::string kMsgListenerCreate =
    hako::sjis::FromUtf8("DirectSound3D Listenerの作成に失敗しました");
// These messages begin mid-sentence and are appended to a file or member name, as in fileName +
// kMsgNotFound.
inline const std::string kMsgNotFound = hako::sjis::FromUtf8("が、見つかりません");
inline const std::string kMsgNotWave = hako::sjis::FromUtf8("は、WAVEファイルではありません");
inline const std::string kMsgNoFmt = hako::sjis::FromUtf8("には、fmtチャンクが有りません");
inline const std::string kMsgBadFmt = hako::sjis::FromUtf8("のfmtチャンクが不正です");
inline const std::string kMsgNoData = hako::sjis::FromUtf8("には、dataチャンクが有りません");
inline const std::string kMsgBadData = hako::sjis::FromUtf8("のdataチャンクが不正です");
// These are passed to DDSDCheck, which adds "(Error Code(%x))" before logging.
inline const std::string kMsgBufferCreate = hako::sjis::FromUtf8("サウンドバッファの作成に失敗しました");
inline const std::string kMsgLoadLock =
    hako::sjis::FromUtf8("LoadWAV中に、サウンドバッファのロックが失敗しました");
inline const std::string kMsgLoadUnlock =
    hako::sjis::FromUtf8("LoadWAV中に、サウンドバッファのアンロックが失敗しました");
// Takes two %s values, the archive and then the member, in the order the wave constructor passes
// them to vcl::Format.
inline const std::string kMsgArchiveOpen =
    hako::sjis::FromUtf8("アーカイブファイル %s からの %s のオープンに失敗しました");
// The setWaveData messages name the method in their text, so a log line points back to channel
// binding.
inline const std::string kMsgBind3DRelease =
    hako::sjis::FromUtf8("setWaveData 3Dサウンドバッファの解放に失敗しました");
inline const std::string kMsgBindRelease =
    hako::sjis::FromUtf8("setWaveData サウンドバッファの解放に失敗しました");
inline const std::string kMsgBindDuplicate =
    hako::sjis::FromUtf8("setWaveData サウンドバッファの複製に失敗しました");
inline const std::string kMsgBind3DCreate =
    hako::sjis::FromUtf8("setWaveData 3Dサウンドバッファの作成に失敗しました");

}  // namespace hako::dddd::msg
