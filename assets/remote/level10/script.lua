-- level 10: pick up the key, open the door, leave
local held, done = false, false
shell.setOphide(false)
shell.startClock()
local function complete()
  if done then return end
  done = true
  shell.setOptionsVisible(false)
  shell.score()
  shell.interstitial()
  level.delay(500, function() shell.gotoScreen("escapepage") end)
end
level.onPress("key", function()
  held = true
  level.setVisible("key", false)
  level.setText("hint", "You hold the key.")
end)
level.onPress("door", function()
  if level.frame("door") == 2 then complete()
  elseif held then
    level.gotoAndStop("door", 2)
    level.setText("hint", "The door is open.")
  end
end)
