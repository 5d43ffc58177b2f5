-- ordalint-lsp for boot loader configurations in Neovim 0.7 or later: put
-- this in init.lua, or load it from there with dofile(). It attaches to XML
-- buffers of files named config.plist, in any letter case, and leaves every
-- other XML file alone. To check more files, list patterns of their names
-- (letter case ignored) in vim.g.ordalint_files, e.g.
--   vim.g.ordalint_files = { 'config.plist', '*.plist' }
local ordalint
vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'xml', 'plist' },
  callback = function(args)
    local name = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':t'):lower()
    for _, pattern in ipairs(vim.g.ordalint_files or { 'config.plist' }) do
      if vim.regex(vim.fn.glob2regpat(pattern:lower())):match_str(name) then
        if ordalint == nil or vim.lsp.get_client_by_id(ordalint) == nil then
          ordalint = vim.lsp.start_client({ name = 'ordalint', cmd = { 'ordalint-lsp' } })
        end
        vim.lsp.buf_attach_client(args.buf, ordalint)
        return
      end
    end
  end,
})
