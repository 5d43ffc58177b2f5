-- Neovim's own client (vim.lsp) with ordalint-lsp, set up by the README's
-- configuration (editors/neovim/ordalint.lua): run headless by run.sh, which
-- puts the server on PATH and gives the file and ordalint's lines of its
-- findings.
local configuration = os.getenv('ORDALINT_CONFIGURATION')
local file = os.getenv('ORDALINT_FILE')
local expected = {}
for line in string.gmatch(os.getenv('ORDALINT_LINES'), '%d+') do table.insert(expected, tonumber(line)) end

local function fail(text)
  io.stderr:write('FAIL ' .. text .. '\n')
  vim.cmd('cquit 1')
end

local function run()
  dofile(configuration)
  vim.cmd('filetype on')
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local buffer = vim.api.nvim_get_current_buf()
  if vim.bo[buffer].filetype ~= 'xml' then return fail('filetype ' .. vim.bo[buffer].filetype) end
  -- Attached once the server has answered initialize.
  vim.wait(15000, function() return next(vim.lsp.buf_get_clients(buffer)) ~= nil end, 20)
  local client = next(vim.lsp.buf_get_clients(buffer))
  if client == nil then return fail('the client did not start') end

  local got = vim.wait(15000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  if not got then return fail('no diagnostics') end
  local lines = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do table.insert(lines, d.lnum + 1) end
  table.sort(lines)
  table.sort(expected)
  if table.concat(lines, ',') ~= table.concat(expected, ',') then
    return fail('diagnostics on lines ' .. table.concat(lines, ',') .. ', ordalint: ' .. table.concat(expected, ','))
  end

  -- Hover on the key QPI, completion inside SMBIOS.
  local function find(pattern)
    for number, text in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
      local column = string.find(text, pattern, 1, true)
      if column then return number - 1, column - 1 end
    end
  end
  local line, column = find('<key>QPI</key>')
  local hover = vim.lsp.buf_request_sync(buffer, 'textDocument/hover',
    { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = line, character = column + 6 } }, 5000)
  local value = hover and hover[client] and hover[client].result and hover[client].result.contents.value or ''
  if not string.find(value, '/CPU/QPI', 1, true) or not string.find(value, '0 to 65535', 1, true) then
    return fail('hover: ' .. value)
  end
  line = find('<key>BiosVersion</key>')
  local completion = vim.lsp.buf_request_sync(buffer, 'textDocument/completion',
    { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = line, character = 0 } }, 5000)
  local items = completion and completion[client] and completion[client].result and completion[client].result.items or {}
  local labels = {}
  for _, item in ipairs(items) do table.insert(labels, item.label) end
  if table.concat(labels, ',') ~= 'BiosReleaseDate' then return fail('completion: ' .. table.concat(labels, ',')) end

  vim.lsp.stop_client(client)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
  print(string.format('neovim: %d diagnostics on the lines of ordalint, hover and completion', #lines))
  vim.cmd('qall!')
end

local ok, err = pcall(run)
if not ok then fail(tostring(err)) end
