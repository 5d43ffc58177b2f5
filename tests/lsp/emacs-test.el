;;; emacs-test.el --- eglot with ordalint-lsp, in batch mode  -*- lexical-binding: t -*-
;; Set up by the README's configuration (editors/emacs/ordalint.el). Run by
;; run.sh, which puts the server on PATH and gives the file and ordalint's
;; lines of its findings in the environment.
(require 'package)
;; Debian's elpa-eglot and what it needs, which -Q leaves out.
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'nxml-mode)

(defun ordalint-test-fail (format &rest args)
  (princ (concat "FAIL " (apply #'format format args) "\n") #'external-debugging-output)
  (kill-emacs 1))

(defun ordalint-test-wait (predicate seconds)
  "Lets the process and the timers run until PREDICATE holds or SECONDS pass."
  (let ((end (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) end))
      (accept-process-output nil 0.05)
      (when (bound-and-true-p flymake-mode) (flymake-start)))
    (funcall predicate)))

(let* ((file (expand-file-name (getenv "ORDALINT_FILE")))
       (expected (sort (mapcar #'string-to-number (split-string (getenv "ORDALINT_LINES"))) #'<)))
  (load (getenv "ORDALINT_CONFIGURATION") nil t)
  ;; A file outside any project: its folder is one.
  (add-hook 'project-find-functions (lambda (dir) (cons 'transient dir)))
  (find-file file)
  (unless (eq major-mode 'nxml-mode) (ordalint-test-fail "major mode %S" major-mode))
  ;; eglot-ensure connects after the next command, as in an editing session.
  (condition-case err
      (run-hooks 'post-command-hook)
    (error (ordalint-test-fail "eglot did not start: %S" err)))
  (unless (eglot-current-server) (ordalint-test-fail "eglot did not start"))
  (unless (ordalint-test-wait (lambda () (flymake-diagnostics)) 15)
    (ordalint-test-fail "no diagnostics"))
  (let ((lines (sort (mapcar (lambda (d) (line-number-at-pos (flymake-diagnostic-beg d))) (flymake-diagnostics)) #'<)))
    (unless (equal lines expected)
      (ordalint-test-fail "diagnostics on lines %S, ordalint: %S" lines expected))
    (let ((server-object (eglot-current-server)))
      ;; Hover on the key QPI, completion inside SMBIOS, as eglot sends them.
      (goto-char (point-min))
      (search-forward "<key>QPI")
      (let* ((hover (jsonrpc-request server-object :textDocument/hover (eglot--TextDocumentPositionParams)))
             (value (plist-get (plist-get hover :contents) :value)))
        (unless (and (stringp value) (string-match-p "/CPU/QPI" value) (string-match-p "0 to 65535" value))
          (ordalint-test-fail "hover: %S" hover)))
      (goto-char (point-min))
      (search-forward "<key>BiosVersion</key>")
      (beginning-of-line)
      (let* ((completion (jsonrpc-request server-object :textDocument/completion
                                          (eglot--CompletionParams)))
             (labels (mapcar (lambda (item) (plist-get item :label)) (plist-get completion :items))))
        (unless (equal labels '("BiosReleaseDate"))
          (ordalint-test-fail "completion: %S" labels)))
      (eglot-shutdown server-object)
      (princ (format "emacs: %d diagnostics on the lines of ordalint, hover and completion\n" (length lines)))
      (kill-emacs 0))))
