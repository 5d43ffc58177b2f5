// The table of the protocol's methods the server serves: each one's name,
// whether it is a request or a notification, and its handler, which the
// table calls with its params read into their type. Params that are not the
// method's are answered InvalidParams once, here, for every request.
#pragma once

#include "Session.h"

struct Method
{
  const char* name;
  bool request; // else a notification, which is never answered
  // id is NULL for a notification.
  void (*handle)(Session& session, const Json* id, Json& params);
};

// The method of that name; NULL when the server has none.
const Method* findMethod(const std::string& name);
