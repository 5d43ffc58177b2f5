-- Neovim's own client (vim.lsp) with ordalint-lsp, set up by the README's
-- configuration (editors/neovim/ordalint.lua): run headless by run.sh, which
-- puts the server on PATH and gives a configuration with findings, ordalint's
-- lines of them and an empty folder. Copies of that one file under several
-- names, all in that folder, show that the name alone decides which buffers
-- the server gets.
local configuration = os.getenv('ORDALINT_CONFIGURATION')
local source = os.getenv('ORDALINT_FILE')
local folder = os.getenv('ORDALINT_FOLDER')
local expected = {}
for line in string.gmatch(os.getenv('ORDALINT_LINES'), '%d+') do table.insert(expected, tonumber(line)) end
table.sort(expected)

local widened = { 'config.plist', '*.plist' }
-- In this order: the first files are opened before any server runs, the
-- later ones while it runs.
local cases = {
  { name = 'pom.xml', checked = false },
  { name = 'Info.plist', checked = false },
  { name = 'config.plist', checked = true },
  { name = 'CONFIG.PLIST', checked = true },
  { name = 'layout.xml', checked = false },
  { name = 'myconfig.plist', checked = false },
  { name = 'Settings.plist', files = widened, checked = true },
  { name = 'other.xml', files = widened, checked = false },
}

local function fail(text)
  io.stderr:write('FAIL ' .. text .. '\n')
  vim.cmd('cquit 1')
end

local function copy(to)
  local input = assert(io.open(source, 'rb'))
  local output = assert(io.open(to, 'wb'))
  output:write(input:read('*a'))
  input:close()
  output:close()
end

local function diagnosticLines(buffer)
  local lines = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do table.insert(lines, d.lnum + 1) end
  table.sort(lines)
  return table.concat(lines, ',')
end

-- Hover on the key QPI, completion inside SMBIOS.
local function hoverAndCompletion(buffer, client)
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
    return 'hover: ' .. value
  end
  line = find('<key>BiosVersion</key>')
  local completion = vim.lsp.buf_request_sync(buffer, 'textDocument/completion',
    { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = line, character = 0 } }, 5000)
  local items = completion and completion[client] and completion[client].result and completion[client].result.items or {}
  local labels = {}
  for _, item in ipairs(items) do table.insert(labels, item.label) end
  if table.concat(labels, ',') ~= 'BiosReleaseDate' then return 'completion: ' .. table.concat(labels, ',') end
end

-- A key half typed, completed by <C-x><C-o> with vim.lsp.omnifunc as a
-- person does it: the line then holds the whole key, closed. The keys are
-- typed once this script has returned to Neovim's loop, which reads them;
-- the line is looked at until the answer has come, then done() is called.
local function completeInInsertMode(buffer, done)
  vim.api.nvim_set_current_buf(buffer)
  vim.bo[buffer].omnifunc = 'v:lua.vim.lsp.omnifunc'
  local typed = '\t\t<key>SkipHib'
  local number
  for i, text in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if string.find(text, '<key>SkipHibernateTimeout</key>', 1, true) then number = i break end
  end
  vim.api.nvim_buf_set_lines(buffer, number - 1, number, false, { typed })
  vim.api.nvim_win_set_cursor(0, { number, 0 })
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes('A<C-x><C-o>', true, false, true), 'n', false)
  local line = function() return vim.api.nvim_buf_get_lines(buffer, number - 1, number, false)[1] end
  local polls = 0
  local function poll()
    polls = polls + 1
    if line() == typed and polls < 500 then return vim.defer_fn(poll, 20) end
    vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes('<Esc>', true, false, true), 'n', false)
    vim.defer_fn(function()
      local ok, err = pcall(function()
        if line() ~= '\t\t<key>SkipHibernateTimeout</key>' then error('omnifunc after <key>SkipHib left ' .. line()) end
        done()
      end)
      if not ok then fail(tostring(err)) end
    end, 50)
  end
  vim.defer_fn(poll, 20)
end

local function run()
  dofile(configuration)
  vim.cmd('filetype on')
  vim.o.hidden = true
  local client
  for _, case in ipairs(cases) do
    local path = folder .. '/' .. case.name
    copy(path)
    vim.g.ordalint_files = case.files
    vim.cmd('edit ' .. vim.fn.fnameescape(path))
    case.buffer = vim.api.nvim_get_current_buf()
    if vim.bo[case.buffer].filetype ~= 'xml' then return fail(case.name .. ': filetype ' .. vim.bo[case.buffer].filetype) end
    if case.checked then
      -- Attached once the server has answered initialize.
      vim.wait(15000, function() return next(vim.lsp.buf_get_clients(case.buffer)) ~= nil end, 20)
      client = next(vim.lsp.buf_get_clients(case.buffer))
      if client == nil then return fail(case.name .. ': the client did not start') end
      if not vim.wait(15000, function() return #vim.diagnostic.get(case.buffer) > 0 end, 20) then
        return fail(case.name .. ': no diagnostics')
      end
      if diagnosticLines(case.buffer) ~= table.concat(expected, ',') then
        return fail(case.name .. ': diagnostics on lines ' .. diagnosticLines(case.buffer) .. ', ordalint: ' .. table.concat(expected, ','))
      end
      if case.name == 'config.plist' then
        local wrong = hoverAndCompletion(case.buffer, client)
        if wrong then return fail(wrong) end
      end
    end
  end
  -- The server has answered for the checked files by now, so a buffer it
  -- had been given would show it.
  for _, case in ipairs(cases) do
    if not case.checked then
      if next(vim.lsp.buf_get_clients(case.buffer)) ~= nil then return fail(case.name .. ': a client is attached') end
      if #vim.diagnostic.get(case.buffer) > 0 then return fail(case.name .. ': diagnostics ' .. diagnosticLines(case.buffer)) end
    end
  end
  if #vim.lsp.get_active_clients() ~= 1 then return fail(#vim.lsp.get_active_clients() .. ' clients run') end

  completeInInsertMode(cases[3].buffer, function()
    vim.lsp.stop_client(client)
    vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
    local checked = 0
    for _, case in ipairs(cases) do if case.checked then checked = checked + 1 end end
    print(string.format('neovim: %d files with %d diagnostics each on the lines of ordalint, hover, completion and omnifunc; %d left alone',
      checked, #expected, #cases - checked))
    vim.cmd('qall!')
  end)
end

local ok, err = pcall(run)
if not ok then fail(tostring(err)) end
