// The splash form shown while the main form starts: a bevelled panel with three centred labels.
#pragma once
#include "platform/vcl/forms.h"

class TSplash : public vcl::TForm {
 public:
  explicit TSplash(vcl::TComponent* owner);

  // A caption drawn on the panel.
  struct Label {
    int Left, Top;
    const char* Caption;  // Shift-JIS
    int FontHeight;
    bool Bold;
    int ClientWidth() const;
  };

  void FormShow(vcl::TObject* Sender);
  void FormDeactivate(vcl::TObject* Sender);
  void Paint();

  static constexpr int kPanelBevel = 5;
  Label Label1, Label3, Label2;
};

extern TSplash* Splash;
// Creates the splash without an owner, centres it on the screen, shows and paints it.
void SplashInitialization();
// The program entry: splash, application with its title, main form, run.
int PeluneMain();
