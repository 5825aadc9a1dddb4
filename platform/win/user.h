// The window family in one include: windows, messages, keys, cursor and the desktop.
#pragma once
#include "platform/win/cursor.h"
#include "platform/win/desktop.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
