/*
 * Holds a borrowed pointer to the installed delegate: installing replaces it, null clears it,
 * nothing here deletes it.
 */
#include "bridge/AppDelegateActions.h"

namespace vorlix {

namespace {

AppDelegateActions* installed_delegate_actions = nullptr;

}  // namespace

AppDelegateActions* AppDelegateActions::installed() { return installed_delegate_actions; }

void AppDelegateActions::install(AppDelegateActions* actions) { installed_delegate_actions = actions; }

}  // namespace vorlix
