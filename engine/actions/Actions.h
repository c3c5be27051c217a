#pragma once
// Every action kind.

#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionManager.h"
#include "actions/ActionTween.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
