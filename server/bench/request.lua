-- wrk script: POSTs a form to the path given as the first argument, for a random player of the
-- ids file (ZERB_BENCH_IDS). "sendscore" sends a random score as well.
--   wrk -s request.lua URL -- ranking|sendscore
local ids = {}
local kind = "ranking"

function init(args)
  kind = args[1] or kind
  for line in io.lines(os.getenv("ZERB_BENCH_IDS")) do
    ids[#ids + 1] = line
  end
  math.randomseed(os.time() + math.floor(os.clock() * 1000000))
end

function request()
  local id = ids[math.random(#ids)]
  local body
  if kind == "sendscore" then
    body = "userid=" .. id .. "&high=" .. math.random(0, 2000000)
  else
    body = "uid=" .. id
  end
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
