-- wrk script: POSTs a form to the path given as the first argument, for a random player of the
-- ids file (ZERB_BENCH_IDS). "sendscore" sends a random score as well.
--   wrk -s request.lua URL -- ranking|sendscore
-- This thread's pauses count in every answer's latency, so the script keeps the collector's work
-- small: the ids stay in one string of fixed-width lines, not a table of a million strings (which
-- the collector walks in one step, holding up every request for tens of milliseconds), and the
-- collector runs once the heap has grown by a tenth instead of doubling, so that the short strings
-- of the requests never pile up into tens of megabytes beside that large string.
local ids = ""
local idWidth = 0
local idCount = 0
local kind = "ranking"

function init(args)
  kind = args[1] or kind
  local path = os.getenv("ZERB_BENCH_IDS")
  local file = assert(io.open(path, "rb"))
  ids = file:read("*a")
  file:close()
  idWidth = assert(ids:find("\n", 1, true), path .. ": no ids") - 1
  assert(#ids % (idWidth + 1) == 0, path .. ": the ids are not all " .. idWidth .. " characters")
  idCount = #ids / (idWidth + 1)
  collectgarbage("setpause", 110)
  math.randomseed(os.time() + math.floor(os.clock() * 1000000))
end

function request()
  local start = (math.random(idCount) - 1) * (idWidth + 1) + 1
  local id = ids:sub(start, start + idWidth - 1)
  local body
  if kind == "sendscore" then
    body = "userid=" .. id .. "&high=" .. math.random(0, 2000000)
  else
    body = "uid=" .. id
  end
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
