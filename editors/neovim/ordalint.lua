-- ordalint-lsp for XML buffers (a .plist is one) in Neovim 0.7 or later:
-- put this in init.lua, or load it from there with dofile().
local ordalint
vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'xml', 'plist' },
  callback = function(args)
    if ordalint == nil or vim.lsp.get_client_by_id(ordalint) == nil then
      ordalint = vim.lsp.start_client({ name = 'ordalint', cmd = { 'ordalint-lsp' } })
    end
    vim.lsp.buf_attach_client(args.buf, ordalint)
  end,
})
