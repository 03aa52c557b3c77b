-- level 12: pull the lever in the shed, then leave through the hall
local pulled, done = false, false
shell.setOphide(false)
shell.startClock()
local function complete()
  if done then return end
  done = true
  shell.setOptionsVisible(false)
  shell.inc()
  shell.score()
  shell.interstitial()
  level.delay(500, function() shell.gotoScreen("escapepage") end)
end
local hall, shed
function hall()
  level.gotoAndStop("", "hall")
  if pulled then level.gotoAndStop("door", 2); level.setText("hint", "The door stands open.") end
  level.onPress("toShed", shed)
  level.onPress("door", function() if pulled then complete() end end)
end
function shed()
  level.gotoAndStop("", "shed")
  if pulled then level.gotoAndStop("lever", 2) end
  level.onPress("lever", function() pulled = true; level.gotoAndStop("lever", 2) end)
  level.onPress("toHall", hall)
end
hall()
