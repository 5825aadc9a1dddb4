// The Japanese messages of the display component and the surfaces, converted to Shift-JIS once.
#pragma once

#include <string>

#include "platform/core/sjis.h"

namespace hako::dddd::msg {

// These report failures to lock, unlock, describe, release or create a surface.
inline const std::string kMsgSurfaceLock = hako::sjis::FromUtf8("サーフェスがロックできません");
inline const std::string kMsgSurfaceUnlock = hako::sjis::FromUtf8("サーフェスのアンロックに失敗しました");
inline const std::string kMsgSurfaceDesc = hako::sjis::FromUtf8("サーフェス情報の取得に失敗しました");
inline const std::string kMsgSurfaceRelease = hako::sjis::FromUtf8("サーフェスの解放に失敗しました");
inline const std::string kMsgSurfaceCreate = hako::sjis::FromUtf8("サーフェスを作れませんでした");
// These four messages name the memory a surface is placed in: non-local video memory, video
// memory, system memory, or the driver's default.
inline const std::string kMsgPlaceNonLocal =
    hako::sjis::FromUtf8("サーフェスをノンローカルビデオメモリに配置します");
inline const std::string kMsgPlaceVideo = hako::sjis::FromUtf8("サーフェスをビデオメモリに配置します");
inline const std::string kMsgPlaceSystem = hako::sjis::FromUtf8("サーフェスをシステムメモリに配置します");
inline const std::string kMsgPlaceDefault =
    hako::sjis::FromUtf8("サーフェスをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します");
// The BMP messages cover read errors, malformed files, and lock or unlock failures during LoadBMP.
inline const std::string kMsgBmpReadError =
    hako::sjis::FromUtf8("ビットマップの読みこみ中に、エラーが発生しました");
inline const std::string kMsgBmpOdd = hako::sjis::FromUtf8("おかしなBMPファイルです");
inline const std::string kMsgBmpLoadRead = hako::sjis::FromUtf8("LoadBMP中に、読み込みエラーが発生しました");
inline const std::string kMsgBmpLock = hako::sjis::FromUtf8("LoadBMP中にサーフェスがロックできませんでした");
inline const std::string kMsgBmpUnlock =
    hako::sjis::FromUtf8("LoadBMP中にサーフェスがアンロックできませんでした");
inline const std::string kMsgBmpInvalid = hako::sjis::FromUtf8("不正なビットマップです");
// Begins mid-sentence and is appended after a file name.
inline const std::string kMsgNotFound = hako::sjis::FromUtf8("が、見つかりません");
inline const std::string kMsgArchiveBmp =
    hako::sjis::FromUtf8("アーカイブからのビットマップの読み取りに失敗しました");
// Each ColorMatch message gives its reason after the comma: no device context handle for the
// surface, or a failed lock.
inline const std::string kMsgColorMatchDC = hako::sjis::FromUtf8(
    "ColorMatchに失敗しました、サーフェスのデバイスコンテキストのハンドルが得られません");
inline const std::string kMsgColorMatchLock =
    hako::sjis::FromUtf8("ColorMatchに失敗しました、サーフェスがロックできません");
// These cover reading or changing a pixel outside the surface.
inline const std::string kMsgPixelRead = hako::sjis::FromUtf8("サーフェス外のピクセルを参照しようとしました");
inline const std::string kMsgPixelWrite =
    hako::sjis::FromUtf8("サーフェス外のピクセルを変更しようとしました");
// These announce restoring a surface, rebuilding it, or rebuilding it in system memory.
inline const std::string kMsgRestore = hako::sjis::FromUtf8("サーフェスを復元します");
inline const std::string kMsgRebuild = hako::sjis::FromUtf8("サーフェスを再構築します");
inline const std::string kMsgRebuildSystem = hako::sjis::FromUtf8("システムメモリにサーフェスを再構築します");
// Takes three %d values for the screen mode, separated by " x ", unlike kMsgMode.
inline const std::string kMsgInitStart =
    hako::sjis::FromUtf8("スクリーンモード%d x %d x %d として初期化を開始します");
inline const std::string kMsgFullStart = hako::sjis::FromUtf8("フルスクリーンで初期化を開始します");
// kMsgDriverGiven and kMsgDriverUse wrap a driver name, which is why they carry a trailing and a
// leading space.
inline const std::string kMsgDriverGiven = hako::sjis::FromUtf8("指定されたドライバ ");
inline const std::string kMsgDriverUse = hako::sjis::FromUtf8(" を使用します");
inline const std::string kMsgDriverMissing =
    hako::sjis::FromUtf8("指定されたドライバが見つからなかったので、デフォルトのドライバを使用します");
inline const std::string kMsgDriverDefault = hako::sjis::FromUtf8("デフォルトのドライバを使用します");
// These cover the set-up steps: creating the DirectDraw object, linking it to DirectDraw2, and
// setting the cooperative level.
inline const std::string kMsgDDCreate = hako::sjis::FromUtf8("DirectDrawオブジェクトが作成できません");
inline const std::string kMsgWindowStart = hako::sjis::FromUtf8("ウィンドウモードで初期化を開始します");
inline const std::string kMsgDD2 =
    hako::sjis::FromUtf8("DirectDrawオブジェクトとDirectDraw2オブジェクトの連結に失敗しました");
inline const std::string kMsgCoop = hako::sjis::FromUtf8("協調レベルの設定に失敗しました");
// Takes three %d values for the mode, with no spaces around the x.
inline const std::string kMsgMode = hako::sjis::FromUtf8("画面モード%dx%dx%dの初期化に失敗しました");
inline const std::string kMsgPrimary = hako::sjis::FromUtf8("プライマリ・サーフェスの作成に失敗しました");
inline const std::string kMsgBack = hako::sjis::FromUtf8("バックバッファの作成に失敗しました");
// These mirror the surface placement messages for the back buffer.
inline const std::string kMsgBackNonLocal =
    hako::sjis::FromUtf8("バックバッファをノンローカルビデオメモリに配置します");
inline const std::string kMsgBackVideo = hako::sjis::FromUtf8("バックバッファをビデオメモリに配置します");
inline const std::string kMsgBackSystem = hako::sjis::FromUtf8("バックバッファをシステムメモリに配置します");
inline const std::string kMsgBackDefault =
    hako::sjis::FromUtf8("バックバッファをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します");
// These cover creating the clipper and attaching it to the form and the primary surface.
inline const std::string kMsgClipper = hako::sjis::FromUtf8("Clipperオブジェクトの作成に失敗しました");
inline const std::string kMsgClipperForm =
    hako::sjis::FromUtf8("Clipperのフォームへの割り当てに失敗しました");
inline const std::string kMsgClipperPrimary =
    hako::sjis::FromUtf8("Clipperのプライマリサーフェスへの割り当てに失敗しました");
// These cover creating the palette, attaching it to the front and back buffers, and updating it.
inline const std::string kMsgPalette = hako::sjis::FromUtf8("DirectDrawPaletteの作成に失敗しました");
inline const std::string kMsgPaletteFront =
    hako::sjis::FromUtf8("DirectDrawPaletteのFrontBufferへの割り当てに失敗しました");
inline const std::string kMsgPaletteBack =
    hako::sjis::FromUtf8("DirectDrawPaletteのBackBufferへの割り当てに失敗しました");
inline const std::string kMsgPaletteUpdate = hako::sjis::FromUtf8("パレットが更新できませんでした");
// These two messages wrap a member name: archive + kMsgExtractFrom + member + kMsgExtractFailed.
inline const std::string kMsgExtractFrom = hako::sjis::FromUtf8("からの");
inline const std::string kMsgExtractFailed = hako::sjis::FromUtf8("の抽出に失敗しました");
inline const std::string kMsgReadMode = hako::sjis::FromUtf8("ScreenModeプロパティは読み込み禁止です");
// Takes one %d value: the color depth in bits the program must be restarted with.
inline const std::string kMsgWrongDepth =
    hako::sjis::FromUtf8("画面モードが不適切です 色数を%dビットにして起動し直してください");
inline const std::string kMsgReleaseAll = hako::sjis::FromUtf8("リソースを全て解放します");
// Reports a failure to release the DirectDraw object.
inline const std::string kMsgDDRelease = hako::sjis::FromUtf8("DirectDrawオブジェクトの解放に失敗しました");

}  // namespace hako::dddd::msg
