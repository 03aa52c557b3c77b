-- level 11: set the three switches, take the coin, open the door
local solved, coin, done = false, false, false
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
local function room()
  level.gotoAndStop("", "room")
  level.setVisible("coin", solved and not coin)
  if level.frame("door") ~= 2 and coin then level.setText("hint", "You hold a coin.") end
  level.onPress("box", function() level.gotoAndStop("", "panel"); panel() end)
  level.onPress("coin", function()
    coin = true
    level.setVisible("coin", false)
    level.setText("hint", "You hold a coin.")
  end)
  level.onPress("door", function()
    if level.frame("door") == 2 then complete()
    elseif coin then level.gotoAndStop("door", 2) end
  end)
end
function panel()
  for i = 1, 3 do
    local name = "sw" .. i
    level.onPress(name, function()
      level.gotoAndStop(name, level.frame(name) == 1 and 2 or 1)
      if level.frame("sw1") == 2 and level.frame("sw2") == 2 and level.frame("sw3") == 2 and not solved then
        solved = true
        shell.interstitial()
        level.delay(300, room)
      end
    end)
  end
  level.onPress("back", room)
end
room()
