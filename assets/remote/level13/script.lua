-- level 13: turn the dials to 4 1 3
local done, open = false, false
shell.setOphide(false)
shell.startClock()
local target = {d1 = 4, d2 = 1, d3 = 3}
local function complete()
  if done then return end
  done = true
  shell.setOptionsVisible(false)
  shell.inc()
  shell.score()
  shell.interstitial()
  level.delay(500, function() shell.gotoScreen("escapepage") end)
end
for name, _ in pairs(target) do
  level.onPress(name, function()
    if open then return end
    local f = level.frame(name) % 9 + 1
    level.gotoAndStop(name, f)
    if level.frame("d1") == target.d1 and level.frame("d2") == target.d2 and level.frame("d3") == target.d3 then
      open = true
      level.gotoAndStop("door", 2)
      level.setText("hint", "The vault is open.")
    end
  end)
end
level.onPress("door", function() if open then complete() end end)
