;;; emacs-test.el --- eglot with ordalint-lsp, in batch mode  -*- lexical-binding: t -*-
;; Set up by the README's configuration (editors/emacs/ordalint.el). Run by
;; run.sh, which puts the server on PATH and gives a configuration with
;; findings, ordalint's lines of them and an empty folder in the environment.
;; Copies of that one file under several names, all in that folder (one
;; project), show that the name alone decides which buffers the server gets.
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

(defun ordalint-test-lines ()
  (sort (mapcar (lambda (d) (line-number-at-pos (flymake-diagnostic-beg d))) (flymake-diagnostics)) #'<))

(defun ordalint-test-hover-and-completion (server)
  "Hover on the key QPI, completion inside SMBIOS, as eglot sends them."
  (goto-char (point-min))
  (search-forward "<key>QPI")
  (let* ((hover (jsonrpc-request server :textDocument/hover (eglot--TextDocumentPositionParams)))
         (value (plist-get (plist-get hover :contents) :value)))
    (unless (and (stringp value) (string-match-p "/CPU/QPI" value) (string-match-p "0 to 65535" value))
      (ordalint-test-fail "hover: %S" hover)))
  (goto-char (point-min))
  (search-forward "<key>BiosVersion</key>")
  (beginning-of-line)
  (let* ((completion (jsonrpc-request server :textDocument/completion (eglot--CompletionParams)))
         (labels (mapcar (lambda (item) (plist-get item :label)) (plist-get completion :items))))
    (unless (equal labels '("BiosReleaseDate"))
      (ordalint-test-fail "completion: %S" labels))))

(defun ordalint-test-complete-at-point ()
  "A key half typed, completed by `completion-at-point' as a person does it:
the buffer then holds the whole key, closed."
  (goto-char (point-min))
  (search-forward "<key>SkipHibernateTimeout</key>")
  (delete-region (line-beginning-position) (line-end-position))
  (insert "\t\t<key>SkipHib")
  (completion-at-point)
  (let ((line (buffer-substring (line-beginning-position) (line-end-position))))
    (unless (equal line "\t\t<key>SkipHibernateTimeout</key>")
      (ordalint-test-fail "completion-at-point after <key>SkipHib left %S" line))))

(let* ((source (expand-file-name (getenv "ORDALINT_FILE")))
       (folder (file-name-as-directory (getenv "ORDALINT_FOLDER")))
       (expected (sort (mapcar #'string-to-number (split-string (getenv "ORDALINT_LINES"))) #'<))
       (widened '("config.plist" "*.plist"))
       ;; (NAME ordalint-files CHECKED), in this order: the first files are
       ;; opened before any server runs, the later ones while it runs.
       (cases `(("pom.xml" nil nil)
                ("Info.plist" nil nil)
                ("config.plist" nil t)
                ("CONFIG.PLIST" nil t)
                ("layout.xml" nil nil)
                ("myconfig.plist" nil nil)
                ("Settings.plist" ,widened t)
                ("other.xml" ,widened nil)))
       (default-files nil)
       (buffers nil)
       (server nil))
  (load (getenv "ORDALINT_CONFIGURATION") nil t)
  (setq default-files (bound-and-true-p ordalint-files))
  ;; A file outside any project: its folder is one.
  (add-hook 'project-find-functions (lambda (dir) (cons 'transient dir)))
  (dolist (case cases)
    (pcase-let ((`(,name ,files ,checked) case))
      (copy-file source (concat folder name))
      (setq ordalint-files (or files default-files))
      (find-file (concat folder name))
      (push (cons (current-buffer) checked) buffers)
      (unless (derived-mode-p 'nxml-mode) (ordalint-test-fail "%s: major mode %S" name major-mode))
      ;; eglot-ensure connects after the next command, as in an editing session.
      (condition-case err
          (run-hooks 'post-command-hook)
        (error (ordalint-test-fail "%s: eglot did not start: %S" name err)))
      (if (not checked)
          (when (eglot-current-server) (ordalint-test-fail "%s: eglot has a server for it" name))
        (unless (eglot-current-server) (ordalint-test-fail "%s: eglot did not start" name))
        (unless (ordalint-test-wait (lambda () (flymake-diagnostics)) 15)
          (ordalint-test-fail "%s: no diagnostics" name))
        (unless (equal (ordalint-test-lines) expected)
          (ordalint-test-fail "%s: diagnostics on lines %S, ordalint: %S" name (ordalint-test-lines) expected))
        (when (equal name "config.plist")
          (setq server (eglot-current-server))
          (ordalint-test-hover-and-completion server)
          (ordalint-test-complete-at-point)))))
  ;; eglot offers a new server every buffer of its mode and project: none of
  ;; the others may have taken it.
  (dolist (buffer buffers)
    (with-current-buffer (car buffer)
      (unless (cdr buffer)
        (when (or eglot--managed-mode (eglot-current-server))
          (ordalint-test-fail "%s: managed by eglot" (buffer-name)))
        (when (and (bound-and-true-p flymake-mode) (flymake-diagnostics))
          (ordalint-test-fail "%s: diagnostics" (buffer-name))))))
  (let ((checked (length (seq-filter #'cdr buffers))))
    (eglot-shutdown server)
    (princ (format "emacs: %d files with %d diagnostics each on the lines of ordalint, hover, completion and completion-at-point; %d left alone\n"
                   checked (length expected) (- (length buffers) checked)))
    (kill-emacs 0)))
