// The settings tool's form: every control at its place and size (twips) with its caption, font
// and colours, before any event handling is attached.
#pragma once
#include <string>
#include <vector>

#include "platform/core/sjis.h"
#include "platform/forms/controls.h"

namespace option {

// Shift-JIS text of a UTF-8 literal.
inline std::string J(const char* utf8) { return hako::sjis::FromUtf8(utf8); }

// Holds every control as a member; the constructor only places and styles them, and OptionTool
// attaches the handlers.
struct OptionForm {
  forms::Form Form1;
  forms::PictureBox Picture1{&Form1};
  forms::Label Label1{&Picture1}, Label2{&Picture1};
  forms::Frame Frame2{&Form1}, Frame1{&Form1}, Frame4{&Form1}, Frame5{&Form1}, Frame3{&Form1};
  forms::OptionArray Opt_RND{&Frame2, 2};
  forms::OptionArray Opt_ST{&Frame1, 5};
  // Handed to both Opt_RND and Opt_ST in the constructor.
  std::vector<forms::OptionButton*> options;
  forms::Image Img_REST[7] = {forms::Image{&Frame4}, forms::Image{&Frame4}, forms::Image{&Frame4},
                              forms::Image{&Frame4}, forms::Image{&Frame4}, forms::Image{&Frame4},
                              forms::Image{&Frame4}};
  forms::CommandButton Cmd_UP{&Frame4}, Cmd_DOWN{&Frame4};
  forms::Image Img_LV[4] = {forms::Image{&Frame5}, forms::Image{&Frame5}, forms::Image{&Frame5},
                            forms::Image{&Frame5}};
  forms::HScrollBar HScroll{&Frame5};
  forms::Label Label3{&Frame3}, Lbl_STAGE{&Frame3}, Lbl_ROUND{&Frame3};
  forms::CommandButton Cmd_OK{&Frame3}, Cmd_END{&Frame3};
  forms::TextBox Txt{&Form1};

  // Sets left, top, width and height in one call, all in twips.
  static void At(forms::Control& c, int left, int top, int width, int height) {
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
  }
  // The face name is stored as Shift-JIS through J, like the Japanese captions.
  static void Font(forms::Control& c, const char* face, double size, bool bold) {
    c.Font.Name = J(face);
    c.Font.Size = size;
    c.Font.Bold = bold;
  }

  OptionForm() {
    const char* gothic = "ＭＳ Ｐゴシック";
    const char* mincho = "ＭＳ Ｐ明朝";
    Form1.Name = "Form1";
    Form1.Caption = J("ヴァントルスターオプション");
    At(Form1, 2250, 1710, 6495, 7170);
    Form1.Add(Picture1, "Picture1");
    At(Picture1, 120, 120, 6255, 1215);
    Picture1.BackColor = 0x00FFC0C0;
    Form1.Add(Label1, "Label1");
    Label1.Caption = J("ヴァントルスター");
    At(Label1, 0, 0, 6255, 375);
    Label1.Alignment = forms::AlignmentKind::Center;
    Label1.ForeColor = 0x00FF0000;
    Font(Label1, gothic, 20.25, true);
    Form1.Add(Label2, "Label2");
    Label2.Caption = J("設定変更オプション");
    At(Label2, 0, 360, 6135, 735);
    Label2.Alignment = forms::AlignmentKind::Center;
    Label2.ForeColor = 0x000000FF;
    Font(Label2, mincho, 36, true);

    // One row per frame: member, name, caption and twip rectangle, applied by the loop below in
    // the listed order.
    struct FrameRow {
      forms::Frame* frame;
      const char* name;
      const char* caption;
      int left, top, width, height;
    };
    const FrameRow frames[] = {{&Frame2, "Frame2", "周回数設定", 240, 1440, 2775, 1335},
                               {&Frame1, "Frame1", "ステージ設定", 240, 2880, 2775, 2415},
                               {&Frame4, "Frame4", "残機数設定", 3480, 1440, 2775, 1815},
                               {&Frame5, "Frame5", "難易度設定", 3480, 3360, 2775, 1935},
                               {&Frame3, "Frame3", "", 360, 5400, 5775, 1455}};
    // Each frame is added to Form1 before its caption, place and font are set; all share the
    // gothic face at 20.25.
    for (const FrameRow& f : frames) {
      Form1.Add(*f.frame, f.name);
      f.frame->Caption = J(f.caption);
      At(*f.frame, f.left, f.top, f.width, f.height);
      Font(*f.frame, gothic, 20.25, true);
    }
    // Frame3, with an empty caption, holds the confirmation controls and gets a grey fore colour.
    Frame3.ForeColor = 0x00808080;

    Opt_RND.ShareWith(&options);
    Opt_ST.ShareWith(&options);
    Form1.Add(Opt_RND, "Opt_RND");
    const char* rounds[] = {"１週目から", "２週目から"};
    for (int k = 0; k < 2; ++k) {
      Opt_RND(k).Caption = J(rounds[k]);
      // Buttons stack 360 twips apart from 480: the two round options sit at 480 and 840.
      At(Opt_RND(k), 360, 480 + 360 * k, 1575, 375);
      Font(Opt_RND(k), gothic, 12, false);
    }
    Form1.Add(Opt_ST, "Opt_ST");
    const char* stages[] = {"ステージ１から", "ステージ２から", "ステージ３から", "ステージ４から",
                            "ステージ５から"};
    for (int k = 0; k < 5; ++k) {
      Opt_ST(k).Caption = J(stages[k]);
      // The fifth stage option sits at 480 + 4*360 = 1920 and ends at 2295, inside Frame1's 2415
      // height.
      At(Opt_ST(k), 360, 480 + 360 * k, 1935, 375);
      Font(Opt_ST(k), gothic, 12, false);
    }
    // Both arrays start on their first option, matching the defaults Reset restores.
    Opt_RND(0).SetValue(true);
    Opt_ST(0).SetValue(true);

    for (int k = 0; k < 7; ++k) {
      Form1.Add(Img_REST[k], "Img_REST(" + std::to_string(k) + ")");
      // Lives step 240 twips but are 300 wide, so neighbours overlap by 60; the seventh ends at
      // 1980 inside Frame4's 2775 width.
      At(Img_REST[k], 240 + 240 * k, 480, 300, 540);
      // Only one life shows at first; Reset shows two, and ReadItem shows more from the file.
      Img_REST[k].Visible = k == 0;
    }
    Form1.Add(Cmd_UP, "Cmd_UP");
    Cmd_UP.Caption = J("育てる");
    At(Cmd_UP, 240, 1200, 975, 495);
    Font(Cmd_UP, mincho, 14.25, true);
    Form1.Add(Cmd_DOWN, "Cmd_DOWN");
    Cmd_DOWN.Caption = J("間引く");
    At(Cmd_DOWN, 1560, 1200, 975, 495);
    Font(Cmd_DOWN, mincho, 14.25, true);

    const int levelX[] = {240, 840, 1440, 2040};
    for (int k = 0; k < 4; ++k) {
      Form1.Add(Img_LV[k], "Img_LV(" + std::to_string(k) + ")");
      // Level pictures step 600 twips; only level 1 shows, matching the scroll bar's starting
      // value.
      At(Img_LV[k], levelX[k], 480, 500, 735);
      Img_LV[k].Visible = k == 1;
    }
    Form1.Add(HScroll, "HScroll");
    At(HScroll, 240, 1440, 2295, 375);
    // The range 0..3 matches the four Img_LV pictures and the LEVEL values LevelChange writes.
    HScroll.Min = 0;
    HScroll.Max = 3;
    HScroll.SetValue(1);

    Form1.Add(Label3, "Label3");
    Label3.Caption = J("以上でよろしいですか？");
    At(Label3, 120, 240, 5535, 495);
    Label3.Alignment = forms::AlignmentKind::Center;
    Font(Label3, mincho, 20.25, true);
    Form1.Add(Cmd_OK, "Cmd_OK");
    // The one caption given without J.
    Cmd_OK.Caption = "O K";
    At(Cmd_OK, 360, 720, 2055, 615);
    Font(Cmd_OK, gothic, 27.75, true);
    Form1.Add(Cmd_END, "Cmd_END");
    Cmd_END.Caption = J("初期設定にする");
    At(Cmd_END, 3360, 720, 2055, 615);
    Font(Cmd_END, gothic, 12, true);
    Form1.Add(Lbl_STAGE, "Lbl_STAGE");
    Lbl_STAGE.Caption = J("ステージ１から");
    At(Lbl_STAGE, 3000, 840, 255, 495);
    // Lbl_STAGE and Lbl_ROUND stay hidden; the stage and round handlers keep their captions in
    // step with the chosen options.
    Lbl_STAGE.Visible = false;
    Form1.Add(Lbl_ROUND, "Lbl_ROUND");
    Lbl_ROUND.Caption = J("１週目");
    At(Lbl_ROUND, 2520, 840, 255, 495);
    Lbl_ROUND.Visible = false;
    Form1.Add(Txt, "Txt");
    At(Txt, 6000, 240, 255, 270);
    // Hidden; OkClick puts the whole file text here before writing it.
    Txt.Visible = false;
  }
};

}  // namespace option
