// The VCL family in one include: run-time library, components, streams, profile files, forms.
#pragma once
#include "platform/vcl/classes.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/inifiles.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
